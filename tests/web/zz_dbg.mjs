import { KnownDevices } from "puppeteer-core";
import { launchBrowser, startServer, waitFor } from "./harness.mjs";
const { server, url } = await startServer(process.env.RIZIDI_WEB_DIR);
const chromium = await launchBrowser();
const page = await chromium.browser.newPage();
await page.emulate(KnownDevices["Pixel 5"]);
await page.emulateCPUThrottling(4);
await page.tracing.start({ categories: ["toplevel", "devtools.timeline", "disabled-by-default-devtools.timeline", "loading", "blink.user_timing", "v8", "disabled-by-default-v8.compile"] });
await page.goto(url, { waitUntil: "load" });
await waitFor(page, () => Module.firstFrameTime !== undefined, "ff");
const first = await page.evaluate(() => Module.firstFrameTime);
await new Promise((r) => setTimeout(r, 2000));
const trace = await page.tracing.stop();
const events = JSON.parse(Buffer.from(trace).toString()).traceEvents;
const nav = events.find((e) => e.name === "navigationStart" && e.args?.data?.documentLoaderURL?.startsWith(url));
const on = (e) => e.pid === nav.pid && e.tid === nav.tid;
const tasks = events.filter((e) => e.name === "RunTask" && e.ph === "X" && on(e) && e.ts >= nav.ts).sort((a, b) => b.dur - a.dur).slice(0, 6);
console.log("first frame", first);
for (const t of tasks) {
  const inside = events.filter((e) => on(e) && e.ph === "X" && e.ts >= t.ts && e.ts < t.ts + t.dur && e.name !== "RunTask" && e.dur > 5000).map((e) => `${e.name}:${(e.dur/1000).toFixed(0)}${e.args?.data?.functionName ? "(" + e.args.data.functionName + ")" : ""}${e.args?.data?.url ? "[" + e.args.data.url.split("/").pop() + "]" : ""}`);
  console.log(((t.ts - nav.ts) / 1000).toFixed(0), (t.dur / 1000).toFixed(0), inside.slice(0, 12).join(" "));
}
const all = events.filter((e) => e.name === "RunTask" && e.ph === "X" && on(e) && e.ts >= nav.ts).sort((a, b) => a.ts - b.ts);
const ms = (t) => (t - nav.ts) / 1000;
let busy = 0, n = 0, lastEnd = null, gaps = 0;
for (const t of all) { if (ms(t.ts) > 300 && ms(t.ts) < first) { busy += t.dur / 1000; n++; if (lastEnd) gaps += ms(t.ts) - lastEnd; lastEnd = ms(t.ts + t.dur); } }
console.log("tasks between 300 and first frame:", n, "busy", busy.toFixed(0), "gaps", gaps.toFixed(0));
const sample = all.filter((t) => ms(t.ts) > 500 && ms(t.ts) < 560).map((t) => `${ms(t.ts).toFixed(1)}+${(t.dur/1000).toFixed(1)}`);
console.log(sample.join(" "));
await chromium.close(); server.close();
