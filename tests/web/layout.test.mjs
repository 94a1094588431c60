// The page at every size, in headless Chromium: the picture fills the window
// at the largest 4:3 that fits beside the status line, crisp and unzoomed on
// a phone held either way, and the Full screen control shows it at the
// largest 4:3 of the screen, left again by Escape without ending the game.

import assert from "node:assert/strict";
import { test } from "node:test";

import {
  assertCanvasIsReplay,
  assertFits,
  holdAtFrame,
  largest43,
  layoutOf,
  releaseHold,
  statusText,
  waitFor,
} from "./harness.mjs";
import { gameSuite } from "./suite.mjs";

const suite = gameSuite();
const { withGame } = suite;

test("the picture fills the window at the largest 4:3 beside the status line, at every size", async () => {
  const sizes = [
    { viewport: { width: 1000, height: 760 } },
    { viewport: { width: 500, height: 400 } },
    { viewport: { width: 1600, height: 700 } },
    { device: "Pixel 5" },
    { device: "Pixel 5 landscape" },
  ];
  for (const size of sizes) {
    const what = size.device ?? `${size.viewport.width} x ${size.viewport.height}`;
    await withGame(size, async (page) => {
      const frame = await holdAtFrame(page, 1);
      assertFits(await layoutOf(page), what);
      await assertCanvasIsReplay(page, frame, []);
    });
  }
});

test("the window resized, the picture follows", async () => {
  await withGame({ viewport: { width: 1000, height: 760 } }, async (page) => {
    await holdAtFrame(page, 1);
    await page.setViewport({ width: 640, height: 900 });
    // The page fits the picture as the browser tells it of the new size.
    await waitFor(page, () => innerWidth === 640 && document.getElementById("canvas").style.width === "640px",
      "the new size");
    assertFits(await layoutOf(page), "resized to 640 x 900");
  });
});

test("Full screen shows the picture at the largest 4:3 of the screen; Escape leaves it and the game goes on", async () => {
  await withGame({}, async (page) => {
    const frame = await holdAtFrame(page, 1);
    const button = await page.waitForSelector('aria/Full screen[role="button"]');
    await button.click();
    await waitFor(page, () => document.fullscreenElement?.id === "stage", "full screen");
    // The page fits the picture once the browser says that full screen has come.
    await waitFor(page, () => {
      const { width } = document.getElementById("canvas").getBoundingClientRect();
      return Math.abs(width - Math.min(innerWidth, (innerHeight * 4) / 3)) <= 1;
    }, "the picture at the screen's size");
    const full = await layoutOf(page);
    const [width, height] = largest43(full.viewport.width, full.viewport.height);
    assert.ok(Math.abs(full.canvas.width - width) <= 1 && Math.abs(full.canvas.height - height) <= 1,
      `in full screen the canvas is ${full.canvas.width} x ${full.canvas.height}, not ${width} x ${height}`);
    assert.ok(Math.abs(full.canvas.left - (full.viewport.width - width) / 2) <= 1, "not centred across");
    assert.ok(Math.abs(full.canvas.top - (full.viewport.height - height) / 2) <= 1, "not centred down");
    assert.equal(await page.evaluate(() => getComputedStyle(document.fullscreenElement).backgroundColor), "rgb(0, 0, 0)");
    await assertCanvasIsReplay(page, frame, []);

    // The Escape that leaves full screen is the page's; the game never sees it.
    await releaseHold(page);
    await page.keyboard.press("Escape");
    await waitFor(page, () => document.fullscreenElement === null, "full screen left");
    const drawn = await page.evaluate(() => Module.framesDrawn);
    await waitFor(page, (count) => Module.framesDrawn >= count + 20, "twenty more frames", drawn);
    assert.doesNotMatch(await statusText(page), /ended/);
    assertFits(await layoutOf(page), "back from full screen");

    await page.keyboard.press("Escape");
    await waitFor(page, () => document.getElementById("status").textContent.includes("ended"), "the end of the game");
  });
});

// The page in a browser with only the prefixed full-screen calls (Safari on
// iPads before 16.4), or with none; each runs in the page on its own.
const withoutStandardFullScreen = () => {
  delete Element.prototype.requestFullscreen;
  delete Document.prototype.exitFullscreen;
  Object.defineProperty(Document.prototype, "fullscreenEnabled", { get: () => undefined, configurable: true });
  Object.defineProperty(Document.prototype, "fullscreenElement", { get: () => undefined, configurable: true });
};
const withoutFullScreen = () => {
  delete Element.prototype.requestFullscreen;
  delete Document.prototype.exitFullscreen;
  Object.defineProperty(Document.prototype, "fullscreenEnabled", { get: () => undefined, configurable: true });
  delete Element.prototype.webkitRequestFullscreen;
  delete Document.prototype.webkitExitFullscreen;
};

test("where only the prefixed full-screen calls exist, Full screen takes them, and the keys stay the game's", async () => {
  await withGame({ beforeLoad: withoutStandardFullScreen }, async (page) => {
    await holdAtFrame(page, 1);
    assert.equal(await page.evaluate(() => typeof Element.prototype.requestFullscreen), "undefined");
    const button = await page.waitForSelector('aria/Full screen[role="button"]');
    await button.click();
    await waitFor(page, () => document.webkitFullscreenElement?.id === "stage", "full screen");
    assert.equal(await page.evaluate(() => document.activeElement.id), "canvas", "the focus left on the button");
    await waitFor(page, () => document.getElementById("fullscreen").textContent === "Leave full screen", "the label");
    await releaseHold(page);
    await page.keyboard.press("Escape");
    await waitFor(page, () => !document.webkitFullscreenElement, "full screen left");
    assert.doesNotMatch(await statusText(page), /ended/);
  });
});

test("where no full-screen call works, there is no Full screen button", async () => {
  await withGame({ beforeLoad: withoutFullScreen }, async (page) => {
    await holdAtFrame(page, 1);
    assert.equal(await page.evaluate(() => document.getElementById("fullscreen").hidden), true);
    assert.equal(await page.evaluate(() => document.getElementById("fullscreen").getClientRects().length), 0);
  });
});
