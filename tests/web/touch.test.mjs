// The page on a phone, in headless Chromium's phone emulation: four arrows to
// touch, where a thumb reaches them and clear of the middle of the picture,
// held upright or sideways; a touched arrow walks as its key does, two at
// once diagonally, a finger that slides follows; every finger is let go when
// the page loses the focus or is hidden; without touch there are no arrows,
// and the page speaks to what the player has.

import assert from "node:assert/strict";
import { test } from "node:test";

import {
  checkWalk,
  holdAtFrame,
  statusText,
} from "./harness.mjs";
import { gameSuite } from "./suite.mjs";

const suite = gameSuite();
const { withGame } = suite;
const names = ["Up", "Down", "Left", "Right"];

// Each arrow's box, by its accessible name, and the canvas's.
const boxes = (page) =>
  page.evaluate((labels) => {
    const box = (element) => {
      const { left, top, right, bottom } = element.getBoundingClientRect();
      return { left, top, right, bottom };
    };
    const arrows = {};
    for (const label of labels) {
      const button = document.querySelector(`#pad button[aria-label="${label}"]`);
      arrows[label] = button && button.getClientRects().length > 0 ? box(button) : null;
    }
    return { arrows, canvas: box(document.getElementById("canvas")), viewport: [innerWidth, innerHeight] };
  }, names);

const centre = (box) => ({ x: (box.left + box.right) / 2, y: (box.top + box.bottom) / 2 });

// Fingers on the screen: id -> point. Each call says where every finger now
// is; Chromium presses, moves and lifts each finger that changed.
async function touch(page, fingers) {
  // One session for the page's whole touch sequence, which the browser follows.
  page.touchSession ??= await page.createCDPSession();
  const points = Object.entries(fingers).map(([id, point]) => ({ id: Number(id), x: point.x, y: point.y }));
  const before = page.touchIds ?? new Set();
  const now = new Set(points.map((point) => point.id));
  let type = "touchMove";
  if (now.size === 0) type = "touchEnd";
  else if ([...now].some((id) => !before.has(id))) type = "touchStart";
  await page.touchSession.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  page.touchIds = now;
}

test("on a phone held upright or sideways, the four arrows lie in reach, clear of the middle of the picture", async () => {
  for (const device of ["Pixel 5", "Pixel 5 landscape"]) {
    await withGame({ device }, async (page) => {
      await holdAtFrame(page, 1);
      const { arrows, canvas, viewport } = await boxes(page);
      const middle = {
        left: canvas.left + (canvas.right - canvas.left) / 4,
        right: canvas.right - (canvas.right - canvas.left) / 4,
        top: canvas.top + (canvas.bottom - canvas.top) / 4,
        bottom: canvas.bottom - (canvas.bottom - canvas.top) / 4,
      };
      for (const name of names) {
        const arrow = arrows[name];
        assert.ok(arrow, `${device}: no ${name} arrow shows`);
        assert.ok(arrow.left >= 0 && arrow.top >= 0 && arrow.right <= viewport[0] && arrow.bottom <= viewport[1],
          `${device}: the ${name} arrow leaves the screen: ${JSON.stringify(arrow)}`);
        const overlaps = arrow.left < middle.right && arrow.right > middle.left && arrow.top < middle.bottom &&
          arrow.bottom > middle.top;
        assert.ok(!overlaps, `${device}: the ${name} arrow covers the middle of the picture`);
        assert.ok(arrow.right - arrow.left >= 40 && arrow.bottom - arrow.top >= 40,
          `${device}: the ${name} arrow is too small to touch: ${JSON.stringify(arrow)}`);
      }
      const text = await statusText(page);
      assert.match(text, /Touch the arrows/);
      assert.doesNotMatch(text, /Arrow keys/);
    });
  }
});

test("a touched arrow walks as its key does; two at once walk diagonally; a finger that slides follows", async () => {
  await withGame({ device: "Pixel 5" }, async (page) => {
    const { arrows } = await boxes(page);
    const start = await holdAtFrame(page, 1);
    await touch(page, { 1: centre(arrows.Right) });
    const changes = [];
    const { frame: right, state: walked } = await checkWalk(page, changes, start, "R");
    assert.ok(walked.player.x > -9, "Right did not walk");

    await touch(page, { 1: centre(arrows.Right), 2: centre(arrows.Down) });
    const { frame: both } = await checkWalk(page, changes, right, "DR");

    // The first finger slides from Right onto Left, the second stays on Down.
    await touch(page, { 1: centre(arrows.Left), 2: centre(arrows.Down) });
    const { frame: slid } = await checkWalk(page, changes, both, "DL");

    await touch(page, { 2: centre(arrows.Down) });
    await touch(page, {});
    await checkWalk(page, changes, slid, "-");
  });
});

test("every finger is let go when the page loses the focus or is hidden", async () => {
  for (const away of ["the focus lost", "the page hidden"]) {
    await withGame({ device: "Pixel 5" }, async (page) => {
      const { arrows } = await boxes(page);
      await holdAtFrame(page, 1);
      // What the page last told the game the fingers hold.
      await page.evaluate(() => {
        const hold = Module._rizidi_hold_by_touch;
        Module._rizidi_hold_by_touch = (held) => {
          window.touchHeld = held;
          hold(held);
        };
      });
      await touch(page, { 1: centre(arrows.Up), 2: centre(arrows.Left) });
      assert.equal(await page.evaluate(() => window.touchHeld), 1 | 4, "Up and Left held");
      if (away === "the focus lost") {
        await page.evaluate(() => window.dispatchEvent(new Event("blur")));
      } else {
        await page.evaluate(() => {
          Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
          document.dispatchEvent(new Event("visibilitychange"));
        });
      }
      assert.equal(await page.evaluate(() => window.touchHeld), 0, `${away}: the fingers still hold`);
      assert.equal(await page.evaluate(() => document.querySelectorAll("#pad .held").length), 0,
        `${away}: an arrow still shows held`);
    });
  }
});

test("without touch the page shows no arrows and speaks of the keys", async () => {
  await withGame({}, async (page) => {
    await holdAtFrame(page, 1);
    const { arrows } = await boxes(page);
    for (const name of names) assert.equal(arrows[name], null, `the ${name} arrow shows without touch`);
    assert.match(await statusText(page), /^Arrow keys walk/);
  });
});
