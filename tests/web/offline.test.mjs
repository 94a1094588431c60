// The page as an app, in headless Chromium: a manifest Chromium takes as
// installable, its start opening straight into the game; every visit after
// the first plays without a network; a file spoilt on the server after a
// visit leaves the kept release whole; a new release replaces the old whole,
// never a page of one release with the files of another.

import assert from "node:assert/strict";
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";

import {
  assertCanvasIsReplay,
  copyOfBuild,
  holdAtFrame,
  keptFiles,
  launchBrowser,
  makeNewRelease,
  releaseOf,
  startServer,
  waitFor,
  waitForKept,
  webDir,
} from "./harness.mjs";

let chromium;
const folders = [];

before(async () => {
  chromium = await launchBrowser();
});

after(async () => {
  await chromium?.close();
  for (const folder of folders) rmSync(folder, { recursive: true, force: true });
});

// The width and height a PNG file says it has.
function pngSize(file) {
  const bytes = readFileSync(file);
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

// A page in a browser context of its own, that is with no earlier visit,
// until the test makes one.
async function visit(context, url) {
  const page = await context.newPage();
  await page.goto(url, { waitUntil: "load" });
  return page;
}

test("the manifest makes the page an installable app that opens straight into the game", async () => {
  const { server, url } = await startServer();
  // Chromium installs no app from a private window: this test has the browser's own.
  const context = chromium.browser.defaultBrowserContext();
  const pages = [];
  try {
    const manifest = JSON.parse(readFileSync(join(webDir, "rizidi.webmanifest"), "utf8"));
    assert.ok(manifest.name && manifest.short_name, "the app's names");
    assert.ok(["standalone", "fullscreen"].includes(manifest.display), `display ${manifest.display}`);
    assert.equal(manifest.background_color, "#000000");
    assert.equal(manifest.theme_color, "#000000");
    const version = readFileSync(new URL("../../CMakeLists.txt", import.meta.url), "utf8")
      .match(/project\(rizidi VERSION ([0-9.]+)/)[1];
    assert.equal(manifest.version, version, "the manifest's version is the project's");
    const icon = (size, purpose) => manifest.icons.find((entry) => entry.sizes === `${size}x${size}` &&
      (entry.purpose ?? "any").split(" ").includes(purpose));
    for (const [size, purpose] of [[192, "any"], [512, "any"], [512, "maskable"]]) {
      const entry = icon(size, purpose);
      assert.ok(entry, `no ${purpose} icon of ${size} pixels`);
      assert.deepEqual(pngSize(join(webDir, entry.src)), [size, size], `${entry.src} is not ${size} x ${size}`);
    }

    const page = await visit(context, url);
    pages.push(page);
    await waitForKept(page);
    const session = await page.createCDPSession();
    assert.deepEqual((await session.send("Page.getInstallabilityErrors")).installabilityErrors, [],
      "Chromium does not take the page as installable");
    // The installed app starts where the manifest says: the game itself.
    const start = new URL(manifest.start_url, new URL("rizidi.webmanifest", url)).href;
    const app = await visit(context, start);
    pages.push(app);
    const frame = await holdAtFrame(app, 1);
    await assertCanvasIsReplay(app, frame, []);
  } finally {
    for (const open of pages) await open.close();
    server.close();
  }
});

test("every visit after the first plays without a network", async () => {
  const { server, url } = await startServer();
  const context = await chromium.browser.createBrowserContext();
  try {
    const first = await visit(context, url);
    await waitForKept(first);
    await first.close();
    // No network at all: the server gone, every connection with it.
    server.closeAllConnections();
    await new Promise((done) => server.close(done));
    const offline = await visit(context, url);
    const frame = await holdAtFrame(offline, 1);
    await assertCanvasIsReplay(offline, frame, []);
    await offline.keyboard.press("ArrowRight");
  } finally {
    await context.close();
    server.close();
  }
});

test("a program spoilt on the server after a visit leaves the kept release to play, whole", async () => {
  const folder = copyOfBuild();
  folders.push(folder);
  const { server, url } = await startServer(folder);
  const context = await chromium.browser.createBrowserContext();
  try {
    const first = await visit(context, url);
    await waitForKept(first);
    await first.close();
    const wasm = Object.keys(keptFiles).find((name) => name.endsWith(".wasm"));
    const bytes = readFileSync(join(folder, wasm));
    bytes[bytes.length >> 1] ^= 0xff;
    writeFileSync(join(folder, wasm), bytes);
    const again = await visit(context, url);
    const frame = await holdAtFrame(again, 1);
    await assertCanvasIsReplay(again, frame, []);
    await again.close();
  } finally {
    await context.close();
    server.close();
  }
});

test("a new release replaces the old whole on the next visit, never a page of one release with the files of another", async () => {
  const oldRelease = copyOfBuild();
  const newRelease = copyOfBuild();
  folders.push(oldRelease, newRelease);
  makeNewRelease(newRelease);

  const { server, url, serve } = await startServer(oldRelease);
  const context = await chromium.browser.createBrowserContext();
  try {
    const first = await visit(context, url);
    await waitForKept(first);
    const [oldCache] = await first.evaluate(() => caches.keys());
    assert.deepEqual(await releaseOf(first), { page: "old", program: "old" });
    await first.close();

    serve(newRelease);
    const second = await visit(context, url);
    assert.deepEqual(await releaseOf(second), { page: "new", program: "new" }, "the visit after the new release came");
    const frame = await holdAtFrame(second, 1);
    await assertCanvasIsReplay(second, frame, []);
    // Its worker takes over once it has kept its files, and drops the old release's.
    await waitFor(second, async (old) => {
      const names = await caches.keys();
      return names.length === 1 && names[0] !== old;
    }, "the new release kept, the old one dropped", oldCache);
    await second.close();

    // Without a network the kept release plays: the new one, whole.
    server.closeAllConnections();
    await new Promise((done) => server.close(done));
    const third = await visit(context, url);
    assert.deepEqual(await releaseOf(third), { page: "new", program: "new" }, "a visit without a network");
    assert.equal((await third.evaluate(() => caches.keys())).length, 1);
    const offlineFrame = await holdAtFrame(third, 1);
    await assertCanvasIsReplay(third, offlineFrame, []);
  } finally {
    await context.close();
    server.close();
  }
});
