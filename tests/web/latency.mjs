// From a press to the first frame that shows it, in the page, printed with no
// goal asserted: an arrow key, a touch on the page's Right arrow (as a phone,
// in Chromium's Pixel 5 emulation), a gamepad's d-pad (a pad as the Gamepad
// API reports one). A press's time is the browser's for the key's and the
// touch's events, and for the pad the moment the page is given its new
// state; the frame's is the end of its copy to the canvas, once a pass has
// run after the press (every pass after one walks the dot right, along the
// start's open street).
//   node latency.mjs    (npm run latency)

import { fakeGamepads, launchBrowser, openGame, startServer, waitFor } from "./harness.mjs";

const presses = Number(process.env.PRESSES ?? 20);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// In the page: each frame copied to the canvas, with the passes drawn by then.
const watchFrames = () => {
  window.framesShown = [];
  const context = Module.canvasContext;
  const show = context.putImageData.bind(context);
  context.putImageData = (...args) => {
    show(...args);
    window.framesShown.push([performance.now(), Module.framesDrawn]);
  };
};

// In the page: the time of each key press and touch, and the passes drawn by then.
const watchPresses = () => {
  window.presses = [];
  const note = (event) => window.presses.push([event.timeStamp, Module.framesDrawn]);
  window.addEventListener("keydown", note, true);
  window.addEventListener("pointerdown", note, true);
};

// Waits for the first frame shown after a pass that ran after the last
// press; returns the time between them.
async function latency(page) {
  await waitFor(page, () => {
    const [, drawn] = window.presses.at(-1);
    return window.framesShown.some(([, count]) => count > drawn);
  }, "a frame after the press");
  return page.evaluate(() => {
    const [pressed, drawn] = window.presses.at(-1);
    const [shown] = window.framesShown.find(([, count]) => count > drawn);
    return shown - pressed;
  });
}

async function measure(what, { device } = {}, press, release) {
  const { page } = await openGame(chromium.browser, url, { device });
  await waitFor(page, () => Module.framesDrawn >= 10, "the game running");
  await page.evaluate(watchFrames);
  await page.evaluate(watchPresses);
  await page.evaluate(fakeGamepads);
  const times = [];
  for (let n = 0; n < presses; ++n) {
    await press(page);
    times.push(await latency(page));
    await release(page);
    await page.evaluate(() => new Promise((done) => setTimeout(done, 50 + Math.random() * 50)));
  }
  await page.close();
  console.log(`${what}: median ${median(times).toFixed(1)} ms, slowest ${Math.max(...times).toFixed(1)} ms, ` +
    `over ${presses} presses`);
}

const { server, url } = await startServer();
const chromium = await launchBrowser();
try {
  await measure("an arrow key", {}, (page) => page.keyboard.down("ArrowRight"),
    (page) => page.keyboard.up("ArrowRight"));

  let session;
  await measure("a touch on the Right arrow, as a phone", { device: "Pixel 5" }, async (page) => {
    session ??= await page.createCDPSession();
    const point = await page.evaluate(() => {
      const { left, top, width, height } = document.querySelector('#pad [aria-label="Right"]').getBoundingClientRect();
      return { x: left + width / 2, y: top + height / 2 };
    });
    await session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
  }, async () => session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] }));

  let plugged = false;
  await measure("a gamepad's d-pad", {}, async (page) => {
    if (!plugged) {
      await page.evaluate(() => window.testPad(0, {}));
      await page.evaluate(() => new Promise((done) => setTimeout(done, 200)));
      plugged = true;
    }
    await page.evaluate(() => {
      window.presses.push([performance.now(), Module.framesDrawn]);
      window.testPad(0, { buttons: { 15: true } });
    });
  }, (page) => page.evaluate(() => window.testPad(0, { buttons: { 15: false } })));
} finally {
  await chromium.close();
  server.close();
}
