// The browser build as a player at a keyboard meets it, in headless
// Chromium: the first frame, the picture at known passes against the
// headless replay's, walking, the focus, the arrows kept from scrolling, the
// end of the game, a page that cannot draw and one opened as a file, and the
// page's security policy kept.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import {
  assertCanvasIsReplay,
  countKeyEvents,
  holdAtFrame,
  passOfFrame,
  pressKey,
  releaseHold,
  securityPolicy,
  statusText,
  waitFor,
  webDir,
  windowTitle,
} from "./harness.mjs";
import { gameSuite } from "./suite.mjs";

const suite = gameSuite();
const { withGame } = suite;

test("the first frame appears under the window's title, and the page takes the keys at once", async () => {
  await withGame({}, async (page) => {
    const frame = await holdAtFrame(page, 1);
    assert.equal(await page.title(), windowTitle);
    assert.equal(await page.evaluate(() => getComputedStyle(document.body).backgroundColor), "rgb(0, 0, 0)");
    assert.equal(await page.evaluate(() => document.hasFocus()), true);
    assert.match(await statusText(page), /Arrow keys walk/);
    await assertCanvasIsReplay(page, frame, []);
  });
});

test("the canvas at later passes, without keys, is the headless replay's frame at the same pass", async () => {
  await withGame({}, async (page) => {
    for (const target of [150, 151, 400]) {
      const frame = await holdAtFrame(page, target);
      await assertCanvasIsReplay(page, frame, []);
    }
  });
});

test("holding Right, then Right and Down, moves the dot, and each frame is the replay's of the same held keys", async () => {
  await withGame({}, async (page) => {
    await countKeyEvents(page);
    const start = await holdAtFrame(page, 1);
    const idle = await assertCanvasIsReplay(page, start, []);
    // Keys pressed while the game waits in the pause after frame F are held
    // from the next pass on.
    await pressKey(page, "ArrowRight", true);
    const rightFrom = passOfFrame(start) + 1;
    const turn = await holdAtFrame(page, start + 60);
    const walked = await assertCanvasIsReplay(page, turn, [[rightFrom, "R"]]);
    assert.ok(walked.player.x > idle.player.x, `Right moved the dot from ${idle.player.x} to ${walked.player.x}`);
    assert.equal(walked.player.y, idle.player.y);

    await pressKey(page, "ArrowDown", true);
    const downFrom = passOfFrame(turn) + 1;
    const end = await holdAtFrame(page, turn + 60);
    const changes = [[rightFrom, "R"], [downFrom, "RD"]];
    const turned = await assertCanvasIsReplay(page, end, changes);
    assert.ok(turned.player.y > walked.player.y, `Down moved the dot from ${walked.player.y} to ${turned.player.y}`);

    await pressKey(page, "ArrowRight", false);
    await pressKey(page, "ArrowDown", false);
    const stopFrom = passOfFrame(end) + 1;
    const still = await holdAtFrame(page, end + 30);
    const stopped = await assertCanvasIsReplay(page, still, [...changes, [stopFrom, "-"]]);
    assert.deepEqual(stopped.player, turned.player);
  });
});

test("while another page has the focus the page says to click, and the keys held before read as released", async () => {
  await withGame({}, async (page) => {
    await countKeyEvents(page);
    const start = await holdAtFrame(page, 1);
    await pressKey(page, "ArrowRight", true);
    const rightFrom = passOfFrame(start) + 1;
    const away = await holdAtFrame(page, start + 20);

    const other = await suite.chromium.browser.newPage();
    try {
      await other.bringToFront();
      await waitFor(page, () => !document.hasFocus(), "the page to lose the focus");
      await waitFor(page, () => document.getElementById("status").textContent === "Click to play.", "'Click to play.'");
    } finally {
      await other.close();
    }
    await page.bringToFront();
    await waitFor(page, () => document.hasFocus(), "the page to get the focus back");
    assert.match(await statusText(page), /Arrow keys walk/);

    // The browser never told the page that Right went up; the game takes it as released.
    const back = await holdAtFrame(page, away + 20);
    await assertCanvasIsReplay(page, back, [[rightFrom, "R"], [passOfFrame(away) + 1, "-"]]);
    await page.keyboard.up("ArrowRight");
  });
});

test("the arrow keys do nothing but walk while the game runs, in a window smaller than the game", async () => {
  await withGame({ viewport: { width: 500, height: 400 } }, async (page) => {
    await holdAtFrame(page, 1);
    await releaseHold(page);
    await page.evaluate(() => {
      window.arrowDefaults = [];
      window.addEventListener("keydown", (event) => {
        if (event.key.startsWith("Arrow")) window.arrowDefaults.push(event.defaultPrevented);
      });
    });
    for (const key of ["ArrowDown", "ArrowRight", "ArrowUp", "ArrowLeft", "ArrowDown", "ArrowRight"]) {
      await page.keyboard.press(key);
    }
    const shown = await page.evaluate(() => Module.framesDrawn);
    await waitFor(page, (count) => Module.framesDrawn >= count + 10, "ten more frames", shown);
    assert.deepEqual(await page.evaluate(() => window.arrowDefaults), [true, true, true, true, true, true]);
    assert.deepEqual(await page.evaluate(() => [scrollX, scrollY]), [0, 0]);

    // Once the game is over the arrows are the page's again: the check above can fail.
    await page.keyboard.press("Escape");
    await waitFor(page, () => document.getElementById("status").textContent.includes("ended"), "the end of the game");
    await page.keyboard.press("ArrowDown");
    assert.equal(await page.evaluate(() => window.arrowDefaults.at(-1)), false);
  });
});

test("the page shows at most one frame a turn of the browser's painting, and none while no pass runs", async () => {
  await withGame({}, async (page) => {
    await holdAtFrame(page, 1);
    await page.evaluate(() => {
      window.shown = { turns: 0, frames: 0 };
      const request = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (callback) => request((time) => {
        window.shown.turns += 1;
        callback(time);
      });
      const context = Module.canvasContext;
      const put = context.putImageData.bind(context);
      context.putImageData = (...args) => {
        window.shown.frames += 1;
        put(...args);
      };
    });
    // Held, the game runs no pass, and nothing is shown again.
    await waitFor(page, () => window.shown.turns >= 20, "twenty turns held");
    assert.equal(await page.evaluate(() => window.shown.frames), 0, "frames shown while no pass ran");
    const passes = await page.evaluate(() => Module.framesDrawn);
    await releaseHold(page);
    await waitFor(page, () => window.shown.turns >= 80, "sixty turns playing");
    const { turns, frames } = await page.evaluate(() => window.shown);
    const ran = (await page.evaluate(() => Module.framesDrawn)) - passes;
    assert.ok(frames <= turns - 20, `${frames} frames shown in ${turns - 20} turns`);
    assert.ok(ran >= frames, `${ran} passes ran and ${frames} frames shown`);
  });
});

test("Escape ends the game, and the page says so and how to play again", async () => {
  await withGame({}, async (page) => {
    await holdAtFrame(page, 5);
    await releaseHold(page);
    await page.keyboard.press("Escape");
    await waitFor(page, () => document.getElementById("status").textContent.includes("ended"), "the end of the game");
    // The page says this only when the game ended with status 0.
    assert.equal(await statusText(page), "The game has ended. Reload the page to play again.");
  });
});

test("a page without a canvas to draw on gets the game's report of error 1, and says so", async () => {
  const page = await suite.chromium.browser.newPage();
  try {
    const errors = [];
    page.on("console", (message) => {
      if (message.type() === "error") errors.push(message.text().trim());
    });
    page.on("pageerror", (error) => errors.push(`page error: ${error.message}`));
    // The page as sent, not as an earlier visit's service worker keeps it.
    await pageChanged(page, (html) => html.replace(/<canvas id="canvas"[^>]*><\/canvas>/, '<div id="canvas"></div>'));
    await page.goto(suite.server.url, { waitUntil: "load" });
    await waitFor(page, () => document.getElementById("status").textContent.includes("error"), "the error");
    // The report names the source line that opens the display.
    const source = readFileSync(new URL("../../platform/main_loop.cpp", import.meta.url), "utf8").split("\n");
    const openLine = source.findIndex((line) => line.includes("display_open(")) + 1;
    assert.ok(openLine > 0, "no display_open call in platform/main_loop.cpp");
    const report = `Aborting due to runtime error 1 (illegal function call) at line ${openLine} of main_loop.cpp::()`;
    assert.equal(await statusText(page), `The game stopped with error 1: ${report}. Reload the page to try again.`);
    assert.deepEqual(errors.filter((text) => text !== ""), [report]);
  } finally {
    await page.close();
  }
});

test("opened as a file, the page says to serve it over HTTP rather than wait for ever", async () => {
  const page = await suite.chromium.browser.newPage();
  try {
    await page.goto(`file://${webDir}/index.html`, { waitUntil: "load" });
    assert.match(await statusText(page), /^Serve this folder over HTTP to play/);
  } finally {
    await page.close();
  }
});

// The page as sent with a change, and without the server's headers, so that
// only the page's own policy holds.
async function pageChanged(page, change) {
  await page.setBypassServiceWorker(true);
  await page.setRequestInterception(true);
  page.on("request", async (request) => {
    if (new URL(request.url()).pathname !== "/") return request.continue();
    const html = change(await (await fetch(request.url())).text());
    return request.respond({ status: 200, contentType: "text/html; charset=utf-8", body: html });
  });
}

test("under its security policy, sent as a header too, the page plays with no breach of it", async () => {
  const reportsBefore = suite.server.violations.length;
  await withGame({}, async (page) => {
    const response = await page.reload({ waitUntil: "load" });
    assert.equal(response.headers()["content-security-policy"], `${securityPolicy}; report-uri /csp-violation`);
    const frame = await holdAtFrame(page, 2);
    await assertCanvasIsReplay(page, frame, []);
    await page.evaluate(() => navigator.serviceWorker.ready);
    assert.deepEqual(await page.evaluate(() => window.policyViolations), []);
  });
  assert.deepEqual(suite.server.violations.slice(reportsBefore), []);
});

test("the page's own policy refuses what it does not name, with no header to say it", async () => {
  const page = await suite.chromium.browser.newPage();
  try {
    await page.evaluateOnNewDocument(() => {
      window.policyViolations = [];
      document.addEventListener("securitypolicyviolation", (event) => window.policyViolations.push(event.violatedDirective));
    });
    await pageChanged(page, (html) => html.replace("</body>",
      '<script>window.inlineRan = true;</script><p style="color: red">x</p><img src="https://example.invalid/x.png"></body>'));
    await page.goto(suite.server.url, { waitUntil: "load" });
    await waitFor(page, () => window.policyViolations.length >= 3, "three violations");
    assert.deepEqual((await page.evaluate(() => window.policyViolations)).sort(),
      ["img-src", "script-src-elem", "style-src-attr"]);
    assert.equal(await page.evaluate(() => window.inlineRan), undefined);
    // The page's own files are not refused: the game plays.
    await holdAtFrame(page, 1);
  } finally {
    await page.close();
  }
});
