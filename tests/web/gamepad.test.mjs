// A gamepad in the page, in headless Chromium: a pad as a browser reports it
// through the Gamepad API (standard mapping), made by the test. Its d-pad and
// left stick walk as the arrow keys do, Back ends the game, a pad unplugged
// lets go at once, and the status line speaks of it.

import assert from "node:assert/strict";
import { test } from "node:test";

import {
  checkWalk,
  fakeGamepads,
  holdAtFrame,
  statusText,
  waitFor,
} from "./harness.mjs";
import { gameSuite } from "./suite.mjs";

const suite = gameSuite();
const { withGame } = suite;

const pad = (page, index, change) => page.evaluate((i, c) => window.testPad(i, c), index, change);

// A pad plugged in, and the page's loop given a few of its turns, so that the
// game has opened it: what a pad holds as it comes is not yet the game's, as
// a browser shows a pad to the page only once one of its buttons is pressed.
async function plug(page, index) {
  await pad(page, index, {});
  await turns(page);
}

// A few of the page loop's turns, each of which reads the pads.
async function turns(page) {
  for (let turn = 0; turn < 3; ++turn) {
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
  }
}
// The standard mapping's buttons and the left stick's axes.
const dpadUp = 12;
const dpadRight = 15;
const back = 8;
const stickX = 0;
const stickY = 1;

test("a gamepad's d-pad and left stick walk as the arrow keys do; unplugged, it lets go at once", async () => {
  await withGame({}, async (page) => {
    await page.evaluate(fakeGamepads);
    const start = await holdAtFrame(page, 1);
    await plug(page, 0);
    await pad(page, 0, { buttons: { [dpadRight]: true } });
    await waitFor(page, () => /gamepad/.test(document.getElementById("status").textContent), "the status line");
    assert.match(await statusText(page), /^Arrow keys or a gamepad walk; Escape or Back ends the game\.$/);
    const changes = [];
    const { frame: dpad } = await checkWalk(page, changes, start, "R");

    // The stick pushed at once from its rest, up and to the left, past its dead zone, with the d-pad let go:
    // the browser reports an axis only once it moves, and the first push steers.
    await pad(page, 0, { buttons: { [dpadRight]: false }, axes: { [stickX]: -0.8, [stickY]: -0.8 } });
    const { frame: stick } = await checkWalk(page, changes, dpad, "UL");

    // Within the dead zone the stick holds nothing; a second pad's d-pad walks too.
    await pad(page, 0, { axes: { [stickX]: 0.15, [stickY]: -0.15 } });
    await plug(page, 1);
    await pad(page, 1, { buttons: { [dpadUp]: true } });
    const { frame: second } = await checkWalk(page, changes, stick, "U");

    await page.evaluate(() => window.unplugTestPad(1));
    await checkWalk(page, changes, second, "-");
  });
});

test("a gamepad held as the page loses the focus lets go until it is pressed again", async () => {
  await withGame({}, async (page) => {
    await page.evaluate(fakeGamepads);
    const start = await holdAtFrame(page, 1);
    await plug(page, 0);
    await pad(page, 0, { buttons: { [dpadRight]: true } });
    const changes = [];
    const { frame: held } = await checkWalk(page, changes, start, "R", 20);

    // The focus goes and comes back while Right stays down: it reads as let go.
    await page.evaluate(() => window.dispatchEvent(new Event("blur")));
    await turns(page);
    await page.evaluate(() => window.dispatchEvent(new Event("focus")));
    const { frame: away } = await checkWalk(page, changes, held, "-", 20);

    await pad(page, 0, { buttons: { [dpadRight]: false } });
    await turns(page);
    await pad(page, 0, { buttons: { [dpadRight]: true } });
    await checkWalk(page, changes, away, "R", 20);
  });
});

test("a gamepad's Back ends the game as Escape does", async () => {
  await withGame({}, async (page) => {
    await page.evaluate(fakeGamepads);
    await holdAtFrame(page, 1);
    await plug(page, 0);
    await pad(page, 0, { buttons: { [back]: true } });
    await page.evaluate(() => {
      delete Module.holdAtFrame;
    });
    await waitFor(page, () => document.getElementById("status").textContent.includes("ended"), "the end of the game");
    assert.equal(await statusText(page), "The game has ended. Reload the page to play again.");
  });
});
