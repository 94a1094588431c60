// The pointer in the page: a mouse button or a finger held on the canvas
// walks the dot towards the point held, as the arrow keys would, and stops it
// there; let go, or off the canvas, it stops. Each step is checked against
// the replay of the directions the rule holds: a direction is held while the
// point lies more than 4 picture pixels from the dot along it, and the dot
// steps 2 pixels a pass.

import assert from "node:assert/strict";
import { test } from "node:test";

import { checkWalk, frameHeight, frameWidth, holdAtFrame } from "./harness.mjs";
import { gameSuite } from "./suite.mjs";

const suite = gameSuite();
const { withGame } = suite;

const dotStart = { x: 391, y: 291 };
const reach = 4;

const canvasBox = (page) =>
  page.evaluate(() => {
    const { left, top, width, height } = document.getElementById("canvas").getBoundingClientRect();
    return { left, top, width, height };
  });

// The picture pixel SDL makes of a mouse event at the page's integer point
// (x, y): the offset from the canvas's corner as the page's runtime passes it
// on (a whole number, cut towards zero), times the canvas's 800 x 600 over
// its displayed size, cut again.
function mousePicturePoint(box, x, y) {
  return {
    x: Math.trunc(Math.trunc(x - box.left) * (frameWidth / box.width)),
    y: Math.trunc(Math.trunc(y - box.top) * (frameHeight / box.height)),
  };
}

// The page's integer point nearest the centre of picture pixel (px, py).
const pageNear = (box, px, py) => ({
  x: Math.round(box.left + ((px + 0.5) * box.width) / frameWidth),
  y: Math.round(box.top + ((py + 0.5) * box.height) / frameHeight),
});

// Passes a direction stays held when the point starts `away` pixels from the
// dot along it: until the dot is within reach, 2 pixels a pass.
const passesToReach = (away) => Math.max(0, Math.ceil((away - reach) / 2));

// Fingers on the screen: id -> point, as Chromium's touch emulation presses,
// moves and lifts them.
async function touch(page, fingers) {
  page.touchSession ??= await page.createCDPSession();
  const points = Object.entries(fingers).map(([id, point]) => ({ id: Number(id), x: point.x, y: point.y }));
  const type = points.length === 0 ? "touchEnd" : page.touching ? "touchMove" : "touchStart";
  await page.touchSession.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  page.touching = points.length > 0;
}

test("a mouse button held on the canvas walks the dot there and stops; off the canvas it stops", async () => {
  await withGame({}, async (page) => {
    const start = await holdAtFrame(page, 1);
    const box = await canvasBox(page);
    assert.notEqual(box.width, frameWidth, "the canvas is shown at another size than the picture's");
    const at = pageNear(box, dotStart.x + 40, dotStart.y);
    const point = mousePicturePoint(box, at.x, at.y);
    assert.ok(Math.abs(point.y - dotStart.y) <= reach, `the point ${JSON.stringify(point)} is off the dot's row`);
    const passes = passesToReach(point.x - dotStart.x);
    await page.mouse.move(at.x, at.y);
    await page.mouse.down();
    const changes = [];
    const { frame: there } = await checkWalk(page, changes, start, "R", passes);
    const { frame: stood, state } = await checkWalk(page, changes, there, "-");
    assert.ok(Math.abs(point.x - (state.player.x - state.camera.x)) <= reach, "the dot stopped within reach");

    // Still held, moved to the left of the picture, then off the canvas.
    const left = pageNear(box, 40, dotStart.y);
    await page.mouse.move(left.x, left.y);
    const { frame: walked } = await checkWalk(page, changes, stood, "L", 20);
    await page.mouse.move(box.left - 20, left.y);
    const { frame: off } = await checkWalk(page, changes, walked, "-");

    // Back on the canvas with the button let go off it, nothing walks.
    await page.mouse.up();
    await page.mouse.move(at.x, at.y);
    await checkWalk(page, changes, off, "-");
  });
});

test("a finger held on the canvas walks the dot towards it; lifted, the dot stops", async () => {
  await withGame({ device: "Pixel 5" }, async (page) => {
    const start = await holdAtFrame(page, 1);
    const box = await canvasBox(page);
    // Well right of the dot, on its row within a CSS pixel: the dot walks
    // right all the 30 passes.
    const at = pageNear(box, 700, dotStart.y);
    await touch(page, { 1: at });
    const changes = [];
    const { frame: walked, state } = await checkWalk(page, changes, start, "R");
    assert.equal(state.player.x, -9 + 60, "Right held for 30 passes");
    await touch(page, {});
    await checkWalk(page, changes, walked, "-");
  });
});
