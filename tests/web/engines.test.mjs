// The page's main cases in each browser engine (engines.mjs; RIZIDI_ENGINES
// names a few of them): the first frame the replay's, under the page's
// security policy with no breach of it and each file downloaded once; a walk
// and Escape; the program's files lost; the fit; full screen; offline play;
// the manifest; a gamepad; touch where the engine can send it. A case an
// engine cannot run is skipped, with why, and each run prints what it
// skipped.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { after, before, describe, test } from "node:test";

import { engineNames, launchEngine } from "./engines.mjs";
import {
  assertCanvasIsReplay,
  assertFits,
  checkWalk,
  countKeyEvents,
  deadlineMs,
  fakeGamepads,
  holdAtFrame,
  keptFiles,
  largest43,
  layoutOf,
  pressKey,
  releaseHold,
  startServer,
  statusText,
  waitFor,
  waitForKept,
  webDir,
  windowTitle,
} from "./harness.mjs";

// What an engine cannot do here, by case.
const cannot = {
  webkit: {
    touch: "WebKitWebDriver sends touch actions as a mouse's, and WebKitGTK has no touch points to show the controls for",
  },
};
// Engines whose service worker takes the files the page has just fetched
// from the browser's cache. WebKitGTK's automation session has none to give
// it: there the worker downloads what it keeps a second time, but for the
// WebAssembly, which the page leaves it in a cache of its own.
const sharesCache = new Set(["chromium", "firefox"]);
const skipped = [];

after(() => {
  for (const line of skipped) console.log(`engines: skipped ${line}`);
});

const ended = "The game has ended. Reload the page to play again.";
const pad = (page, index, change) => page.evaluate((i, c) => window.testPad(i, c), index, change);
// A few of the page loop's turns, each of which reads the pads.
async function turns(page) {
  for (let turn = 0; turn < 3; ++turn) {
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
  }
}

for (const name of engineNames) {
  describe(name, () => {
    let engine;
    let site;
    before(async () => {
      site = await startServer();
      engine = await launchEngine(name);
    });
    after(async () => {
      await engine?.close();
      site?.server.close();
    });

    // A first visit to server (the suite's own by default), body given its
    // tab; then no fault logged and no breach of the policy, as the page
    // heard of it and as the browser reported it to the server.
    async function visit(body, server = site, launched = engine) {
      const reports = server.violations.length;
      const visitor = await launched.visitor();
      try {
        const page = await visitor.open(server.url);
        await body(page, visitor);
        const heard = await page.evaluate(() => window.policyViolations ?? []).catch(() => []);
        assert.deepEqual(heard, [], "the page heard of breaches of its policy");
        assert.deepEqual(visitor.faults(), [], "the page logged faults");
      } finally {
        await visitor.close();
      }
      assert.deepEqual(server.violations.slice(reports), [], "the browser reported breaches of the policy");
    }

    const cases = {
      "the first frame is the replay's, under the policy, each file downloaded once": async () => {
        const fresh = await startServer();
        try {
          await visit(async (page) => {
            const frame = await holdAtFrame(page, 1);
            assert.equal(await page.title(), windowTitle);
            assert.match(await statusText(page), /^Arrow keys walk/);
            await assertCanvasIsReplay(page, frame, []);
            await waitForKept(page);
            const later = await holdAtFrame(page, 150);
            await assertCanvasIsReplay(page, later, []);
          }, fresh);
          let bytes = 0;
          for (const [path, count] of fresh.downloads) {
            const byWorker = fresh.workerDownloads.get(path) ?? 0;
            assert.ok(count - byWorker <= 1, `the page downloaded ${path} ${count - byWorker} times`);
            assert.ok(byWorker <= 1, `the worker downloaded ${path} ${byWorker} times`);
            if ((sharesCache.has(name) && path !== "/service-worker.js") || path.endsWith(".wasm")) {
              assert.equal(count, 1, `${path} downloaded ${count} times in all`);
            }
            const file = path === "/" ? "index.html" : path.slice(1);
            bytes += count * gzipSync(readFileSync(join(webDir, file)), { level: 9 }).length;
          }
          const kept = Object.keys(keptFiles).map((file) => (file === "./" ? "/" : `/${file}`));
          for (const path of kept) assert.ok(fresh.downloads.has(path), `${path} never downloaded`);
          console.log(`engines: ${name}: a first visit downloads ${(bytes / 1024).toFixed(1)} KB gzipped ` +
            `(gzip -9) in ${[...fresh.downloads.values()].reduce((a, b) => a + b, 0)} files`);
        } finally {
          fresh.server.close();
        }
      },

      "a breach of the policy is refused and reported, so that the check above can fail": async () => {
        const breached = await startServer();
        breached.change((path, body) => (path === "/"
          ? Buffer.from(body.toString("utf8").replace("</body>", "<script>window.inlineRan = true;</script></body>"))
          : body));
        const visitor = await engine.visitor();
        try {
          const page = await visitor.open(breached.url);
          await holdAtFrame(page, 1);
          assert.equal(await page.evaluate(() => window.inlineRan === true), false, "the inline script ran");
          const deadline = Date.now() + 10_000;
          while (breached.violations.length === 0 && Date.now() < deadline) {
            await page.evaluate(() => new Promise((done) => setTimeout(done, 50)));
          }
          assert.ok(breached.violations.length > 0, "no report of the inline script refused");
          assert.match(breached.violations[0], /script-src/);
        } finally {
          await visitor.close();
          breached.server.close();
        }
      },

      "the program's files lost on a first visit: the page says it could not load, and to reload": async () => {
        const lost = await startServer();
        try {
          for (const [what, refused] of [["the script", /^\/rizidi\.[0-9a-f]+\.js$/], ["the WebAssembly", /\.wasm$/]]) {
            lost.refuse((path) => (refused.test(path) ? "drop" : false));
            // Each a first visit: a browser keeps what came for good.
            const visitor = await engine.visitor();
            try {
              const page = await visitor.open(lost.url);
              await waitFor(page, (text) => document.getElementById("status").textContent === text, `${what} lost`,
                "The game could not load. Check the network and reload the page.");
            } finally {
              await visitor.close();
            }
          }
        } finally {
          lost.server.close();
        }
      },

      "a walk by the arrow keys is the replay's, and Escape ends the game": async () => {
        await visit(async (page) => {
          await countKeyEvents(page);
          const start = await holdAtFrame(page, 1);
          await pressKey(page, "ArrowRight", true);
          const changes = [];
          const { frame, state } = await checkWalk(page, changes, start, "R", 40);
          assert.ok(state.player.x > -9, "Right did not walk");
          await pressKey(page, "ArrowRight", false);
          await checkWalk(page, changes, frame, "-", 20);
          await releaseHold(page);
          await page.keyboard.press("Escape");
          await waitFor(page, (text) => document.getElementById("status").textContent === text, "the end", ended);
        });
      },

      "the picture fills the window at the largest 4:3 beside the status line": async () => {
        await visit(async (page) => {
          const frame = await holdAtFrame(page, 1);
          assertFits(await layoutOf(page), name);
          await assertCanvasIsReplay(page, frame, []);
        });
      },

      "Full screen shows the picture on the whole screen; Escape leaves it and the game goes on": async () => {
        await visit(async (page) => {
          await holdAtFrame(page, 1);
          await releaseHold(page);
          await page.click("#fullscreen");
          const inFullScreen = () => (document.fullscreenElement ?? document.webkitFullscreenElement)?.id === "stage";
          await waitFor(page, inFullScreen, "full screen");
          // The engine may size the page in steps as it goes full screen
          // (WebKit under a window manager): the layout is read until it
          // fits the viewport it is read with, or the deadline passes.
          const fitsItsViewport = (layout) =>
            Math.abs(layout.canvas.width - largest43(layout.viewport.width, layout.viewport.height)[0]) <= 1;
          const deadline = Date.now() + deadlineMs;
          let full = await layoutOf(page);
          while (!fitsItsViewport(full) && Date.now() < deadline) {
            await new Promise((settle) => setTimeout(settle, 20));
            full = await layoutOf(page);
          }
          assert.ok(
            fitsItsViewport(full),
            `in full screen the canvas is ${full.canvas.width} wide in a viewport of ${full.viewport.width} x ${full.viewport.height}`,
          );
          await page.keyboard.press("Escape");
          await waitFor(page, () => !(document.fullscreenElement ?? document.webkitFullscreenElement), "full screen left");
          const drawn = await page.evaluate(() => Module.framesDrawn);
          await waitFor(page, (count) => Module.framesDrawn >= count + 20, "twenty more frames", drawn);
          assert.notEqual(await statusText(page), ended);
        });
      },

      "every visit after the first plays without a network": async () => {
        const offline = await startServer();
        const visitor = await engine.visitor();
        try {
          const first = await visitor.open(offline.url);
          await holdAtFrame(first, 1);
          await waitForKept(first);
          offline.server.closeAllConnections();
          await new Promise((done) => offline.server.close(done));
          const again = await visitor.open(offline.url);
          const frame = await holdAtFrame(again, 1);
          await assertCanvasIsReplay(again, frame, []);
        } finally {
          await visitor.close();
          offline.server.close();
        }
      },

      "the manifest names the app, its start and its icons, each as large as it says": async () => {
        await visit(async (page) => {
          const manifest = await page.evaluate(async () => {
            const link = document.querySelector('link[rel="manifest"]');
            const response = await fetch(link.href);
            const json = await response.json();
            const icons = [];
            for (const icon of json.icons) {
              const image = await createImageBitmap(await (await fetch(new URL(icon.src, link.href))).blob());
              icons.push({ ...icon, size: `${image.width}x${image.height}` });
            }
            return { type: response.headers.get("Content-Type"), json, icons };
          });
          assert.equal(manifest.type, "application/manifest+json");
          assert.ok(manifest.json.name && manifest.json.short_name, "the app's names");
          assert.equal(manifest.json.start_url, "./");
          for (const icon of manifest.icons) assert.equal(icon.size, icon.sizes, `${icon.src} is ${icon.size}`);
          assert.ok(manifest.icons.some((icon) => icon.purpose === "maskable"), "no maskable icon");
        });
      },

      "a gamepad's d-pad walks, and its left stick's first push steers": async () => {
        await visit(async (page) => {
          await page.evaluate(fakeGamepads);
          const start = await holdAtFrame(page, 1);
          await pad(page, 0, {});
          await turns(page);
          await pad(page, 0, { buttons: { 15: true } });
          await waitFor(page, () => /gamepad/.test(document.getElementById("status").textContent), "the status line");
          const changes = [];
          const { frame: dpad } = await checkWalk(page, changes, start, "R", 20);
          // The stick pushed at once from its rest, up and to the left, with the d-pad let go.
          await pad(page, 0, { buttons: { 15: false }, axes: { 0: -0.8, 1: -0.8 } });
          const { frame: stick } = await checkWalk(page, changes, dpad, "UL", 20);
          await pad(page, 0, { axes: { 0: 0, 1: 0 } });
          await checkWalk(page, changes, stick, "-", 20);
        });
      },

      "a touched arrow walks as its key does": async () => {
        // Gecko shows touch points only to a browser started with them.
        const touching = name === "firefox" ? await launchEngine(name, { touch: true }) : engine;
        try {
          const visitor = await touching.visitor();
          try {
            const page = await visitor.open(site.url, name === "chromium" ? { device: "Pixel 5" } : {});
            const start = await holdAtFrame(page, 1);
            assert.equal(await page.evaluate(() => document.getElementById("pad").hidden), false, "no touch controls");
            const right = await page.evaluate(() => {
              const box = document.querySelector('#pad [aria-label="Right"]').getBoundingClientRect();
              return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
            });
            const finger = await page.touchscreen.touchStart(right.x, right.y);
            const changes = [];
            const { frame } = await checkWalk(page, changes, start, "R", 20);
            await finger.end();
            await checkWalk(page, changes, frame, "-", 20);
            assert.deepEqual(visitor.faults(), []);
          } finally {
            await visitor.close();
          }
        } finally {
          if (touching !== engine) await touching.close();
        }
      },
    };

    for (const [what, body] of Object.entries(cases)) {
      const key = what.startsWith("a touched") ? "touch" : what;
      const reason = cannot[name]?.[key];
      if (reason) skipped.push(`${name}: "${what}": ${reason}`);
      test(what, { skip: reason ?? false }, body);
    }
  });
}
