// What the browser tests of one file share: a server of the build and a
// headless Chromium, started before its first test and stopped after its
// last, and a page of the game on them.

import { after, before } from "node:test";

import { launchBrowser, startServer, withGame } from "./harness.mjs";

export function gameSuite() {
  const suite = {};
  before(async () => {
    suite.server = await startServer();
    suite.chromium = await launchBrowser();
  });
  after(async () => {
    await suite.chromium?.close();
    suite.server?.server.close();
  });
  // Runs body with a page of the game, then checks it logged no fault.
  suite.withGame = (options, body) => withGame(suite.chromium.browser, suite.server.url, options, body);
  return suite;
}
