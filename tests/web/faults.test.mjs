// The page under faults, in headless Chromium, each a first visit: the
// program's files lost on the way say so, and to reload; a visit during a
// deploy runs one release's page with that release's program or not at all;
// a browser that will not keep the page says that it plays only with a
// network.

import assert from "node:assert/strict";
import { cpSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { createHash } from "node:crypto";
import { join } from "node:path";
import { after, test } from "node:test";

import {
  assertCanvasIsReplay,
  contentNamed,
  copyOfBuild,
  holdAtFrame,
  makeNewRelease,
  releaseOf,
  startServer,
  statusText,
  waitFor,
  webDir,
} from "./harness.mjs";
import { gameSuite } from "./suite.mjs";

const suite = gameSuite();
const folders = [];
after(() => {
  for (const folder of folders) rmSync(folder, { recursive: true, force: true });
});

const notLoaded = "The game could not load. Check the network and reload the page.";
const notKept = "This browser keeps no copy of the game: it plays only with a network.";

// A first visit, in a browser context of its own; closed after body.
async function firstVisit(url, body) {
  const context = await suite.chromium.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.goto(url, { waitUntil: "load" });
    await body(page);
  } finally {
    await context.close();
  }
}

test("the program's script or WebAssembly lost on a first visit: the page says it could not load, and to reload", async () => {
  const cases = [
    ["the script refused", (path) => /^\/rizidi\.[0-9a-f]+\.js$/.test(path)],
    ["the WebAssembly refused", (path) => path.endsWith(".wasm")],
    ["the server gone after the page", (path) => (/^\/rizidi\.[0-9a-f]+\.(js|wasm)$/.test(path) ? "drop" : false)],
  ];
  for (const [what, refused] of cases) {
    suite.server.refuse(refused);
    try {
      await firstVisit(suite.server.url, async (page) => {
        await waitFor(page, (text) => document.getElementById("status").textContent === text, `${what}: the sentence`,
          notLoaded);
        assert.equal(await page.evaluate(() => document.getElementById("status").className), "alert", what);
      });
    } finally {
      suite.server.refuse(() => false);
    }
  }
});

test("the page's own script lost: after a while the status line says to reload, with no script to say it", async () => {
  suite.server.refuse((path) => path.startsWith("/rizidi-page."));
  try {
    await firstVisit(suite.server.url, async (page) => {
      const after = () => {
        const style = getComputedStyle(document.getElementById("status"), "::after");
        return { content: style.content, visibility: style.visibility };
      };
      assert.equal((await page.evaluate(after)).visibility, "hidden", "said at once");
      await waitFor(page, () => getComputedStyle(document.getElementById("status"), "::after").visibility === "visible",
        "the sentence to show");
      assert.deepEqual(await page.evaluate(after), { content: '" If this stays, reload the page."', visibility: "visible" });
    });
  } finally {
    suite.server.refuse(() => false);
  }
});

test("every file the page and its worker name is named after its content, and the build lists them all", () => {
  const page = readFileSync(join(webDir, "index.html"), "utf8");
  const named = [...page.matchAll(/(?:href|src|data-program|data-wasm)="([^"]+)"/g)].map((match) => match[1]);
  for (const ending of ["-page.*.js", ".*.js", ".*.wasm", ".*.css", ".*.webmanifest", "-32.*.png"]) {
    const pattern = new RegExp(`^rizidi${ending.replace(".*.", "\\.[0-9a-f]+\\.")}$`);
    assert.ok(named.some((name) => pattern.test(name)), `the page names no rizidi${ending}`);
  }
  for (const name of named) {
    assert.ok(contentNamed(name), `${name} is not named after its content`);
    const digest = createHash("sha256").update(readFileSync(join(webDir, name))).digest("hex");
    assert.equal(name.split(".").at(-2), digest.slice(0, 16), `${name} is not named after its own content`);
  }
  const listed = readFileSync(join(webDir, "page-files.txt"), "utf8").trim().split("\n");
  for (const name of [...named, "index.html", "service-worker.js"]) {
    assert.ok(listed.includes(name), `page-files.txt leaves out ${name}`);
  }
  const stale = readdirSync(webDir).filter((name) => contentNamed(name) && !listed.includes(name));
  assert.deepEqual(stale, [], "copies named after an earlier build's content");
});

test("a first visit during a deploy runs one release's page with its own program, or says it could not load", async () => {
  const oldRelease = copyOfBuild();
  const newRelease = copyOfBuild();
  const both = copyOfBuild();
  folders.push(oldRelease, newRelease, both);
  makeNewRelease(newRelease);
  // A site that keeps the earlier release's files beside the new one's.
  cpSync(newRelease, both, { recursive: true });
  const { server, url, serve } = await startServer();
  try {
    // The old release's page came; the rest is asked for once the new one is up.
    for (const [site, expected] of [[both, "old"], [newRelease, "not loaded"]]) {
      serve((path) => (path === "/" ? oldRelease : site));
      await firstVisit(url, async (page) => {
        if (expected === "old") {
          const frame = await holdAtFrame(page, 1);
          await assertCanvasIsReplay(page, frame, []);
          assert.deepEqual(await releaseOf(page), { page: "old", program: "old" });
        } else {
          await waitFor(page, (text) => document.getElementById("status").textContent === text, "the sentence",
            notLoaded);
        }
      });
    }
  } finally {
    server.close();
  }
});

test("a service worker that cannot register: the game plays, and the status line says it needs a network", async () => {
  suite.server.refuse((path) => path === "/service-worker.js");
  try {
    await firstVisit(suite.server.url, async (page) => {
      const frame = await holdAtFrame(page, 1);
      await assertCanvasIsReplay(page, frame, []);
      await waitFor(page, (text) => document.getElementById("status").textContent.endsWith(text), "the sentence",
        notKept);
      assert.equal(await statusText(page), `Arrow keys walk; Escape ends the game. ${notKept}`);
    });
  } finally {
    suite.server.refuse(() => false);
  }
});
