// The browser build's figures, printed, with no goal asserted: navigation to
// the first frame, the longest tasks of the page's main thread, passes a
// second in headless Chromium and a hidden tab's, the gzipped size of what a
// first visit downloads, and rizidi-replay under Node against the native one.
//   node measure.mjs [--phone] [NATIVE-RIZIDI-REPLAY]    (npm run measure)
// --phone loads the page as a mid-range phone would, as mobile page audits
// do: a phone's screen and touch (Chromium's emulation of a Pixel 5) and the
// CPU slowed 4 times.

import { execFileSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { basename, join, resolve } from "node:path";
import { gzipSync } from "node:zlib";

import { KnownDevices } from "puppeteer-core";

import { launchBrowser, startServer, waitFor, webDir } from "./harness.mjs";

const args = process.argv.slice(2);
const phone = args.includes("--phone");
const nativeArgument = args.find((arg) => arg !== "--phone");
const loads = Number(process.env.LOADS ?? 10);
const rateRuns = Number(process.env.RATE_RUNS ?? 3);
const rateSeconds = 5;
// The page's main-thread tasks are traced until this long after the first
// frame.
const watchAfterFirstFrameMs = 2000;
const replayPasses = 20_000;
const replayRuns = 3;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const span = (values, digits = 0) =>
  `${Math.min(...values).toFixed(digits)}–${Math.max(...values).toFixed(digits)} (median ${median(values).toFixed(digits)})`;

// The trace categories that hold the main thread's tasks, the navigation and
// the first contentful paint.
const traceCategories = ["toplevel", "devtools.timeline", "disabled-by-default-devtools.timeline", "loading",
  "blink.user_timing"];

// Each load a first visit, in a browser context of its own.
async function openPage(browser, url, { traced = false } = {}) {
  const page = await (await browser.createBrowserContext()).newPage();
  if (phone) {
    await page.emulate(KnownDevices["Pixel 5"]);
    await page.emulateCPUThrottling(4);
  } else {
    await page.setViewport({ width: 1000, height: 760 });
  }
  if (traced) await page.tracing.start({ categories: traceCategories });
  const fetched = [];
  page.on("response", (response) => fetched.push(new URL(response.url()).pathname));
  await page.goto(url, { waitUntil: "load" });
  return { page, fetched };
}

// From a trace of one load: the tasks of the page's main thread, in
// milliseconds from the navigation's start, and when the first contentful
// paint came.
function pageTasks(trace, url) {
  const events = JSON.parse(Buffer.from(trace).toString("utf8")).traceEvents;
  const navigation = events.find(
    (event) => event.name === "navigationStart" && event.args?.data?.documentLoaderURL?.startsWith(url));
  if (!navigation) throw new Error("the trace holds no navigation to the page");
  const onPage = (event) => event.pid === navigation.pid && event.tid === navigation.tid;
  const ms = (ts) => (ts - navigation.ts) / 1000;
  const paint = events.find((event) => event.name === "firstContentfulPaint" && onPage(event));
  const tasks = events
    .filter((event) => event.name === "RunTask" && event.ph === "X" && onPage(event) && event.ts >= navigation.ts)
    .map((event) => [ms(event.ts), event.dur / 1000]);
  return { tasks, paint: paint ? ms(paint.ts) : 0 };
}

// The passes a page runs in the next ms milliseconds.
const passesWithin = (page, ms) =>
  page.evaluate((wait) => new Promise((done) => {
    const before = Module.framesDrawn;
    setTimeout(() => done(Module.framesDrawn - before), wait);
  }), ms);

const longest = (tasks, from, to) =>
  Math.max(0, ...tasks.filter(([start]) => start >= from && start <= to).map(([, duration]) => duration));

const { server, url } = await startServer();
const chromium = await launchBrowser();
let downloaded = [];
try {
  const firstFrames = [];
  const longestBeforeFrame = [];
  const longestAfterPaint = [];
  for (let load = 0; load < loads; ++load) {
    const { page, fetched } = await openPage(chromium.browser, url, { traced: true });
    await waitFor(page, () => Module.firstFrameTime !== undefined, "the first frame");
    const first = await page.evaluate(() => Module.firstFrameTime);
    await page.evaluate((ms) => new Promise((done) => setTimeout(done, ms)), watchAfterFirstFrameMs);
    const { tasks, paint } = pageTasks(await page.tracing.stop(), url);
    firstFrames.push(first);
    longestBeforeFrame.push(longest(tasks, 0, first + watchAfterFirstFrameMs));
    longestAfterPaint.push(longest(tasks, paint, first + watchAfterFirstFrameMs));
    downloaded = [...new Set(fetched)];
    await page.browserContext().close();
  }
  console.log(phone ? "as a phone: Pixel 5 emulation, the CPU slowed 4 times" : "as a desktop browser");
  console.log(`navigation to first frame: ${span(firstFrames)} ms over ${loads} loads`);
  console.log(`longest main-thread task up to ${watchAfterFirstFrameMs} ms after it: ${span(longestBeforeFrame)} ms`);
  console.log(`the same from the first contentful paint on: ${span(longestAfterPaint)} ms`);

  const rates = [];
  for (let run = 0; run < rateRuns; ++run) {
    const { page } = await openPage(chromium.browser, url);
    await waitFor(page, () => Module.framesDrawn >= 100, "a second of frames");
    const count = () => page.evaluate(() => [Module.framesDrawn, performance.now()]);
    const [frames0, time0] = await count();
    await page.evaluate((ms) => new Promise((done) => setTimeout(done, ms)), rateSeconds * 1000);
    const [frames1, time1] = await count();
    rates.push(((frames1 - frames0) * 1000) / (time1 - time0));
    await page.browserContext().close();
  }
  console.log(`passes a second: ${span(rates, 1)} over ${rateRuns} runs of ${rateSeconds} s`);

  // A tab hidden behind another, then shown again: no pass while hidden, and
  // back in view the game's own pace, not a burst to catch up.
  const { page: hidden } = await openPage(chromium.browser, url);
  await waitFor(hidden, () => Module.framesDrawn >= 100, "a second of frames");
  const front = await hidden.browserContext().newPage();
  await front.bringToFront();
  await waitFor(hidden, () => document.visibilityState === "hidden", "the page hidden");
  const whileHidden = await passesWithin(hidden, 2000);
  await hidden.bringToFront();
  await waitFor(hidden, () => document.visibilityState === "visible", "the page shown");
  const backInView = await passesWithin(hidden, 200);
  console.log(`hidden for 2 s: ${whileHidden} passes; the first 200 ms back in view: ${backInView} passes`);
  await hidden.browserContext().close();
} finally {
  await chromium.close();
  server.close();
}

// A first visit also fetches the service worker and every file it keeps.
const worker = readFileSync(join(webDir, "service-worker.js"), "utf8");
const kept = Object.keys(JSON.parse(worker.match(/const files = (\{[^}]*\})/)[1])).map((name) => `/${name.split("?")[0]}`);
downloaded = [...new Set([...downloaded, "/service-worker.js", ...kept].map((path) => (path === "/./" ? "/" : path)))];
let total = 0;
for (const path of downloaded) {
  const file = path === "/" ? "index.html" : basename(path);
  const bytes = readFileSync(join(webDir, file));
  const gzipped = gzipSync(bytes, { level: 9 }).length;
  total += gzipped;
  console.log(`${file}: ${(bytes.length / 1024).toFixed(1)} KB, ${(gzipped / 1024).toFixed(1)} KB gzipped`);
}
console.log(`a first visit downloads ${(total / 1024).toFixed(1)} KB gzipped (gzip -9)`);

function timeReplay(command, commandArgs) {
  const times = [];
  for (let run = 0; run < replayRuns; ++run) {
    const start = process.hrtime.bigint();
    execFileSync(command, [...commandArgs, "--passes", String(replayPasses), "--state"], {
      stdio: ["ignore", "ignore", "inherit"],
    });
    times.push(Number(process.hrtime.bigint() - start) / 1e9);
  }
  return times;
}
const nodeTimes = timeReplay(process.execPath, [join(webDir, "rizidi-replay.js")]);
console.log(`rizidi-replay, ${replayPasses} passes, under Node: ${span(nodeTimes, 2)} s`);
const native = resolve(nativeArgument ?? join(webDir, "../build/rizidi-replay"));
if (existsSync(native)) {
  const nativeTimes = timeReplay(native, []);
  console.log(`the same, native (${native}): ${span(nativeTimes, 2)} s`);
  console.log(`under Node / native: ${(median(nodeTimes) / median(nativeTimes)).toFixed(2)} x (medians)`);
} else {
  console.log(`no native rizidi-replay at ${native} to compare with`);
}
