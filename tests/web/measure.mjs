// The browser build's figures, printed, with no goal asserted: passes a
// second in headless Chromium, navigation to the first frame and the longest
// block of the page up to it (the warm-up), the gzipped sizes of what a
// browser downloads, and rizidi-replay under Node against the native one.
//   node measure.mjs [NATIVE-RIZIDI-REPLAY]    (npm run measure)

import { execFileSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { gzipSync } from "node:zlib";

import { launchBrowser, openGame, startServer, waitFor, webDir } from "./harness.mjs";

const loads = Number(process.env.LOADS ?? 10);
const rateRuns = Number(process.env.RATE_RUNS ?? 3);
const rateSeconds = 5;
const replayPasses = 20_000;
const replayRuns = 3;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const span = (values, digits = 0) =>
  `${Math.min(...values).toFixed(digits)}–${Math.max(...values).toFixed(digits)} (median ${median(values).toFixed(digits)})`;

// The page's blocks: the gaps, longer than 20 ms, between the beats of a
// timer that asks to run every millisecond.
const watchBlocks = () => {
  window.pageBlocks = [];
  let last = performance.now();
  setInterval(() => {
    const now = performance.now();
    if (now - last > 20) window.pageBlocks.push([last, now - last]);
    last = now;
  }, 1);
};

const { server, url } = await startServer();
const chromium = await launchBrowser();
try {
  const firstFrames = [];
  const blocks = [];
  for (let load = 0; load < loads; ++load) {
    const page = await chromium.browser.newPage();
    await page.evaluateOnNewDocument(watchBlocks);
    await page.setViewport({ width: 1000, height: 760 });
    await page.goto(url, { waitUntil: "load" });
    await waitFor(page, () => Module.framesShown >= 10, "ten frames");
    const [first, tasks] = await page.evaluate(() => [Module.firstFrameTime, window.pageBlocks]);
    firstFrames.push(first);
    const before = tasks.filter(([start]) => start <= first).map(([, duration]) => duration);
    blocks.push(before.length ? Math.max(...before) : 0);
    await page.close();
  }
  console.log(`navigation to first frame: ${span(firstFrames)} ms over ${loads} loads`);
  console.log(`longest block of the page up to it (the warm-up): ${span(blocks)} ms`);

  const rates = [];
  for (let run = 0; run < rateRuns; ++run) {
    const { page } = await openGame(chromium.browser, url);
    await waitFor(page, () => Module.framesShown >= 100, "a second of frames");
    const count = () => page.evaluate(() => [Module.framesShown, performance.now()]);
    const [frames0, time0] = await count();
    await page.evaluate((ms) => new Promise((done) => setTimeout(done, ms)), rateSeconds * 1000);
    const [frames1, time1] = await count();
    rates.push(((frames1 - frames0) * 1000) / (time1 - time0));
    await page.close();
  }
  console.log(`passes a second: ${span(rates, 1)} over ${rateRuns} runs of ${rateSeconds} s`);
} finally {
  await chromium.close();
  server.close();
}

for (const file of ["rizidi.wasm", "rizidi.js", "index.html"]) {
  const bytes = readFileSync(join(webDir, file));
  console.log(`${file}: ${(bytes.length / 1024).toFixed(0)} KB, ${(gzipSync(bytes, { level: 9 }).length / 1024).toFixed(0)} KB gzipped`);
}

function timeReplay(command, args) {
  const times = [];
  for (let run = 0; run < replayRuns; ++run) {
    const start = process.hrtime.bigint();
    execFileSync(command, [...args, "--passes", String(replayPasses), "--state"], { stdio: ["ignore", "ignore", "inherit"] });
    times.push(Number(process.hrtime.bigint() - start) / 1e9);
  }
  return times;
}
const nodeTimes = timeReplay(process.execPath, [join(webDir, "rizidi-replay.js")]);
console.log(`rizidi-replay, ${replayPasses} passes, under Node: ${span(nodeTimes, 2)} s`);
const native = resolve(process.argv[2] ?? join(webDir, "../build/rizidi-replay"));
if (existsSync(native)) {
  const nativeTimes = timeReplay(native, []);
  console.log(`the same, native (${native}): ${span(nativeTimes, 2)} s`);
} else {
  console.log(`no native rizidi-replay at ${native} to compare with`);
}
