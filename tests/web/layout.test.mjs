// The page at every size, in headless Chromium: the picture fills the window
// at the largest 4:3 that fits beside the status line, crisp and unzoomed on
// a phone held either way, and the Full screen control shows it at the
// largest 4:3 of the screen, left again by Escape without ending the game.

import assert from "node:assert/strict";
import { test } from "node:test";

import {
  assertCanvasIsReplay,
  frameHeight,
  frameWidth,
  holdAtFrame,
  releaseHold,
  statusText,
  waitFor,
} from "./harness.mjs";
import { gameSuite } from "./suite.mjs";

const suite = gameSuite();
const { withGame } = suite;

// Where the canvas lies, what room the page gives it, and how it is drawn.
const layoutOf = (page) =>
  page.evaluate(() => {
    const canvas = document.getElementById("canvas").getBoundingClientRect();
    const bar = document.getElementById("bar").getBoundingClientRect();
    const style = getComputedStyle(document.getElementById("canvas"));
    const element = document.getElementById("canvas");
    return {
      canvas: { left: canvas.left, top: canvas.top, width: canvas.width, height: canvas.height },
      bar: { top: bar.top, height: bar.height },
      viewport: { width: innerWidth, height: innerHeight },
      backing: [element.width, element.height],
      rendering: style.imageRendering,
      scale: visualViewport.scale,
      scrolls: document.documentElement.scrollWidth > innerWidth || document.documentElement.scrollHeight > innerHeight,
    };
  });

// The largest 4:3 box within width x height.
const largest43 = (width, height) => (width * 3 <= height * 4 ? [width, (width * 3) / 4] : [(height * 4) / 3, height]);

function assertFits(layout, what) {
  const [width, height] = largest43(layout.viewport.width, layout.viewport.height - layout.bar.height);
  const near = (a, b) => Math.abs(a - b) <= 1;
  assert.ok(near(layout.canvas.width, width) && near(layout.canvas.height, height),
    `${what}: the canvas is ${layout.canvas.width} x ${layout.canvas.height}, not the largest 4:3 beside the status line, ` +
      `${width} x ${height}: ${JSON.stringify(layout)}`);
  assert.ok(near(layout.canvas.left + layout.canvas.width / 2, layout.viewport.width / 2),
    `${what}: the canvas is not centred across: ${JSON.stringify(layout)}`);
  assert.ok(layout.canvas.top >= -1 && layout.canvas.top + layout.canvas.height <= layout.bar.top + 1,
    `${what}: the canvas and the status line overlap or leave the window: ${JSON.stringify(layout)}`);
  assert.deepEqual(layout.backing, [frameWidth, frameHeight], `${what}: the canvas's own pixels`);
  assert.equal(layout.rendering, "pixelated", what);
  assert.equal(layout.scale, 1, `${what}: the page is zoomed`);
  assert.equal(layout.scrolls, false, `${what}: the page scrolls`);
}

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
    await waitFor(page, () => innerWidth === 640, "the new size");
    assertFits(await layoutOf(page), "resized to 640 x 900");
  });
});

test("Full screen shows the picture at the largest 4:3 of the screen; Escape leaves it and the game goes on", async () => {
  await withGame({}, async (page) => {
    const frame = await holdAtFrame(page, 1);
    const button = await page.waitForSelector('aria/Full screen[role="button"]');
    await button.click();
    await waitFor(page, () => document.fullscreenElement?.id === "stage", "full screen");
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
