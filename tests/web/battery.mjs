// What the page costs a phone's battery, printed with its goal, no goal
// asserted: with Chromium's emulation of a Pixel 5 and the CPU slowed 4
// times, the share of the time the page's main thread is busy
// (page.metrics().TaskDuration over some seconds of play), with the camera
// still and walking, beside a floor measured in the same run: a page that
// does nothing but write one whole 800 x 600 picture to a canvas of the same
// size at every animation frame. Then where the game's time goes: its turns
// in the browser's animation frames (the passes and the drawing, and the
// copy to the canvas) against the rest, which is the browser's own painting.
//   node battery.mjs    (npm run battery; RUNS=N rounds, SECONDS=S each)

import { KnownDevices } from "puppeteer-core";

import { launchBrowser, startServer, waitFor } from "./harness.mjs";

const runs = Number(process.env.RUNS ?? 3);
const seconds = Number(process.env.SECONDS ?? 4);
const goals = { still: 1.2, walking: 1.3 };

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// The floor: the same canvas, at the same size, given a whole picture at
// every animation frame and nothing else.
const floorPage = `<!doctype html><html><head><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; background: #000; } canvas { display: block; image-rendering: pixelated; }</style></head>
<body><canvas width="800" height="600"></canvas></body></html>`;

function startFloor(size) {
  const canvas = document.querySelector("canvas");
  canvas.style.width = `${size.width}px`;
  canvas.style.height = `${size.height}px`;
  const context = canvas.getContext("2d");
  const picture = new ImageData(800, 600);
  const pixels = new Uint32Array(picture.data.buffer);
  for (let i = 0; i < pixels.length; ++i) pixels[i] = 0xff000000 | ((i * 2654435761) >>> 8);
  const frame = () => {
    pixels[0] ^= 0x00ffffff;
    context.putImageData(picture, 0, 0);
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}

// In the game's page: the time spent in animation-frame callbacks (the
// page's loop runs in them) and in the copies to the canvas.
function watchGame() {
  window.spent = { frames: 0, turns: 0, copies: 0 };
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    const start = performance.now();
    callback(time);
    window.spent.turns += performance.now() - start;
    window.spent.frames += 1;
  });
  const context = Module.canvasContext;
  const put = context.putImageData.bind(context);
  context.putImageData = (...args) => {
    const start = performance.now();
    put(...args);
    window.spent.copies += performance.now() - start;
  };
}

async function openPhonePage(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate(KnownDevices["Pixel 5"]);
  await page.emulateCPUThrottling(4);
  return page;
}

// The main thread's busy share over the seconds, and the game's own part.
async function busyShare(page, game) {
  if (game) await page.evaluate(() => Object.assign(window.spent, { frames: 0, turns: 0, copies: 0 }));
  const before = await page.metrics();
  const started = process.hrtime.bigint();
  await page.evaluate((ms) => new Promise((done) => setTimeout(done, ms)), seconds * 1000);
  const after = await page.metrics();
  const wallSeconds = Number(process.hrtime.bigint() - started) / 1e9;
  const share = (after.TaskDuration - before.TaskDuration) / wallSeconds;
  const spent = game ? await page.evaluate(() => window.spent) : null;
  return { share, spent, wallSeconds };
}

const { server, url } = await startServer();
const chromium = await launchBrowser();
const results = { floor: [], still: [], walking: [] };
const parts = { still: [], walking: [] };
try {
  for (let run = 0; run < runs; ++run) {
    const game = await openPhonePage(chromium.browser);
    await game.goto(url, { waitUntil: "load" });
    await waitFor(game, () => Module.framesDrawn >= 100, "a second of frames");
    const size = await game.evaluate(() => {
      const { width, height } = document.getElementById("canvas").getBoundingClientRect();
      return { width, height };
    });
    await game.evaluate(watchGame);
    const floor = await openPhonePage(chromium.browser);
    await floor.setContent(floorPage);
    await floor.evaluate(startFloor, size);

    // One page in view at a time: the other, hidden, is given no frames.
    await floor.bringToFront();
    results.floor.push((await busyShare(floor, false)).share);
    await game.bringToFront();
    await waitFor(game, () => document.visibilityState === "visible", "the game in view");
    for (const [what, hold] of [["still", null], ["walking", "ArrowRight"]]) {
      if (hold) await game.keyboard.down(hold);
      const measured = await busyShare(game, true);
      if (hold) await game.keyboard.up(hold);
      results[what].push(measured.share);
      parts[what].push(measured);
    }
    await floor.browserContext().close();
    await game.browserContext().close();
  }
} finally {
  await chromium.close();
  server.close();
}

const percent = (value) => `${(value * 100).toFixed(1)} %`;
const floorShare = median(results.floor);
console.log(`as a phone: Pixel 5 emulation, the CPU slowed 4 times; ${runs} runs of ${seconds} s, medians`);
console.log(`floor (a whole picture to the canvas at every frame): ${percent(floorShare)} busy`);
for (const what of ["still", "walking"]) {
  const share = median(results[what]);
  const ratio = share / floorShare;
  const goal = goals[what];
  console.log(`the game, camera ${what}: ${percent(share)} busy, ${ratio.toFixed(2)} x the floor ` +
    `(goal <= ${goal} x: ${ratio <= goal ? "met" : "not met"})`);
  const per = (key) => median(parts[what].map((part) => part.spent[key] / part.wallSeconds / 10));
  const turns = per("turns");
  const copies = per("copies");
  const frames = median(parts[what].map((part) => part.spent.frames / part.wallSeconds));
  console.log(`  ${frames.toFixed(1)} frames a second; the page's turns ${turns.toFixed(1)} %: passes, drawing and ` +
    `colour order ${(turns - copies).toFixed(1)} %, the copy to the canvas ${copies.toFixed(1)} %; ` +
    `the rest, the browser's own painting, ${(share * 100 - turns).toFixed(1)} %`);
}
