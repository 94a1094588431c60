// The page's own decisions, without a browser: platform/web/page.js run in a
// context of its own with no document, so that it only defines its
// functions; each is tested over plain values.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";
import { createContext, runInContext } from "node:vm";

const source = readFileSync(new URL("../../platform/web/page.js", import.meta.url), "utf8");
const context = createContext({});
runInContext(`${source}\nthis.page = { sentences, controlsOf, howToPlay, playingStatus, exitSentence, ` +
  "heldByFingers, fullScreenOf, fitCanvas };", context);
const { sentences, controlsOf, howToPlay, playingStatus, exitSentence, heldByFingers, fullScreenOf, fitCanvas } =
  context.page;

test("what the player has: touch controls where there is touch, the keys' words only beside a fine pointer", () => {
  const cases = [
    [{ maxTouchPoints: 0, finePointer: true }, { touch: false, keyboard: true }],
    [{ maxTouchPoints: 0, finePointer: false }, { touch: false, keyboard: true }],
    [{ maxTouchPoints: 5, finePointer: false }, { touch: true, keyboard: false }],
    [{ maxTouchPoints: 5, finePointer: true }, { touch: true, keyboard: true }],
  ];
  for (const [device, controls] of cases) assert.deepEqual({ ...controlsOf(device) }, controls, JSON.stringify(device));
});

test("the status line names what the player has to walk and to end the game with", () => {
  const cases = [
    [{ keyboard: true, touch: false, gamepads: 0 }, "Arrow keys walk; Escape ends the game."],
    [{ keyboard: true, touch: false, gamepads: 2 }, "Arrow keys or a gamepad walk; Escape or Back ends the game."],
    [{ keyboard: true, touch: true, gamepads: 0 }, "Arrow keys or the arrows on the screen walk; Escape ends the game."],
    [{ keyboard: false, touch: true, gamepads: 0 }, "Touch the arrows to walk; close the page to stop."],
    [{ keyboard: false, touch: true, gamepads: 1 }, "The arrows on the screen or a gamepad walk; Back ends the game."],
  ];
  for (const [controls, sentence] of cases) assert.equal(howToPlay(controls), sentence, JSON.stringify(controls));
});

test("without the focus the page asks for a click, unless only touch plays; a page not kept says it needs a network", () => {
  const keys = { keyboard: true, touch: false, gamepads: 0 };
  const touchOnly = { keyboard: false, touch: true, gamepads: 0 };
  const cases = [
    [{ ...keys, focused: true }, { text: "Arrow keys walk; Escape ends the game.", alert: false }],
    [{ ...keys, focused: false }, { text: "Click to play.", alert: true }],
    [{ ...touchOnly, focused: false }, { text: sentences.touchOnly, alert: false }],
    [{ ...keys, focused: true, kept: true }, { text: "Arrow keys walk; Escape ends the game.", alert: false }],
    [{ ...keys, focused: true, kept: false },
      { text: `Arrow keys walk; Escape ends the game. ${sentences.notKept}`, alert: true }],
    [{ ...keys, focused: false, kept: false }, { text: `Click to play. ${sentences.notKept}`, alert: true }],
  ];
  for (const [state, status] of cases) assert.deepEqual({ ...playingStatus(state) }, status, JSON.stringify(state));
  assert.match(sentences.notKept, /network/);
});

test("the game's end: status 0 says how to play again, any other its error and the game's report", () => {
  assert.equal(exitSentence(0, []), "The game has ended. Reload the page to play again.");
  assert.equal(exitSentence(1, ["Aborting due to runtime error 1", "at line 3"]),
    "The game stopped with error 1: Aborting due to runtime error 1 at line 3. Reload the page to try again.");
  assert.equal(exitSentence(2, []), "The game stopped with error 2. Reload the page to try again.");
  assert.equal(sentences.aborted("out of memory"), "The game stopped: out of memory. Reload the page to try again.");
  assert.match(sentences.notLoaded, /could not load.*reload/i);
});

test("the fingers hold, together, every direction each is on, and nothing else", () => {
  const cases = [[[], 0], [[8], 8], [[8, 2], 10], [[1, 1, 4], 5], [[0, 8], 8], [[16, 2], 2]];
  for (const [directions, held] of cases) assert.equal(heldByFingers(directions), held, JSON.stringify(directions));
  assert.equal(heldByFingers(new Map([[1, 4], [7, 8]]).values()), 12);
});

// A document and an element with the given full-screen calls, which record
// what is asked of them.
function fakeFullScreen({ standard, prefixed, enabled = true }) {
  const calls = [];
  const doc = {};
  const element = {};
  if (standard) {
    doc.fullscreenEnabled = enabled;
    doc.fullscreenElement = null;
    element.requestFullscreen = () => {
      calls.push("requestFullscreen");
      doc.fullscreenElement = element;
      return Promise.resolve();
    };
    doc.exitFullscreen = () => {
      calls.push("exitFullscreen");
      doc.fullscreenElement = null;
      return Promise.resolve();
    };
  }
  if (prefixed) {
    doc.webkitFullscreenEnabled = enabled;
    doc.webkitFullscreenElement = null;
    element.webkitRequestFullscreen = () => {
      calls.push("webkitRequestFullscreen");
      doc.webkitFullscreenElement = element;
    };
    doc.webkitExitFullscreen = () => {
      calls.push("webkitExitFullscreen");
      doc.webkitFullscreenElement = null;
    };
  }
  return { doc, element, calls };
}

test("full screen by the standard calls, else the prefixed ones, else none at all", async () => {
  const cases = [
    [{ standard: true, prefixed: true }, "fullscreenchange", ["requestFullscreen", "exitFullscreen"]],
    [{ standard: true, prefixed: false }, "fullscreenchange", ["requestFullscreen", "exitFullscreen"]],
    [{ standard: false, prefixed: true }, "webkitfullscreenchange", ["webkitRequestFullscreen", "webkitExitFullscreen"]],
  ];
  for (const [calls, change, asked] of cases) {
    const fake = fakeFullScreen(calls);
    const fullScreen = fullScreenOf(fake.doc, fake.element);
    assert.equal(fullScreen.change, change, JSON.stringify(calls));
    assert.equal(fullScreen.active(), false);
    await fullScreen.enter();
    assert.equal(fullScreen.active(), true);
    await fullScreen.exit();
    assert.equal(fullScreen.active(), false);
    assert.deepEqual(fake.calls, asked, JSON.stringify(calls));
  }
  assert.equal(fullScreenOf({}, {}), null, "no full-screen calls at all");
  for (const calls of [{ standard: true }, { prefixed: true }, { standard: true, prefixed: true }]) {
    const fake = fakeFullScreen({ ...calls, enabled: false });
    assert.equal(fullScreenOf(fake.doc, fake.element), null, `${JSON.stringify(calls)} but not enabled`);
  }
});

test("the picture takes the largest 4:3 of the room it has", () => {
  const cases = [
    [[800, 600], [800, 600]],
    [[1000, 716], [954.6666666666666, 716]],
    [[500, 356], [474.6666666666667, 356]],
    [[393, 700], [393, 294.75]],
    [[1600, 656], [874.6666666666666, 656]],
    [[0, 600], [0, 0]],
    [[800, -10], [0, 0]],
  ];
  for (const [[width, height], [fittedWidth, fittedHeight]] of cases) {
    assert.deepEqual({ ...fitCanvas(width, height) }, { width: fittedWidth, height: fittedHeight }, `${width} x ${height}`);
  }
});
