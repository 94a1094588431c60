// What the browser tests and the measurements share: a static server for
// build-web/ on 127.0.0.1, headless Chromium driven by puppeteer-core, the
// page's test hook, and the Node build of rizidi-replay.

import assert from "node:assert/strict";
import { execFile, execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { accessSync, appendFileSync, constants, cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { delimiter, extname, join, resolve } from "node:path";
import { promisify } from "node:util";

import puppeteer, { KnownDevices } from "puppeteer-core";

const here = new URL(".", import.meta.url).pathname;
export const webDir = resolve(process.env.RIZIDI_WEB_DIR ?? join(here, "../../build-web"));
export const frameWidth = 800;
export const frameHeight = 600;
// The first 3999 passes only simulate; pass 4000 draws the first frame.
export const firstDrawnPass = 4000;
export const windowTitle = "Find the Rizidi in San Francisco to meet the Duvezeziz Community!";
// Generous, for a loaded two-core machine: every wait polls for its condition.
export const deadlineMs = 60_000;

const mimeTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".css": "text/css",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

// The page's security policy, as a server should send it: the page's own
// <meta> says all of it but frame-ancestors, which only a header can. The
// test server adds where to report a violation.
export const securityPolicy = "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; " +
  "img-src 'self'; connect-src 'self'; worker-src 'self'; manifest-src 'self'; base-uri 'none'; " +
  "form-action 'none'; frame-ancestors 'none'";
const violationReports = "/csp-violation";

// A file named after its content never changes: it may be kept for good.
export const contentNamed = (name) => /\.[0-9a-f]{16}\.[a-z]+$/.test(name);

// Serves the build's files and nothing else, on a port the system picks, as a
// static site would: the security policy as a header, each file named after
// its content kept for good, the rest asked again each time (a copy the
// browser holds confirmed by its ETag). serve(DIR) serves another folder's
// from then on, as a site does once a new release is put up (or, given a
// function, the folder it names for each path); refuse(TEST) answers 404 to
// every path that TEST takes, or drops the connection where TEST says "drop",
// as a server gone would; change(CHANGE) sends CHANGE(path, body) for each
// file's body. The server counts the files it sends whole by path
// (downloads; workerDownloads those the service worker asked for), and keeps
// the policy violations browsers report (violations).
export async function startServer(dir = webDir) {
  let served = dir;
  let refused = () => false;
  let changed = (path, body) => body;
  const downloads = new Map();
  const workerDownloads = new Map();
  const violations = [];
  const server = createServer((request, response) => {
    const path = new URL(request.url, "http://127.0.0.1").pathname;
    if (request.method === "POST" && path === violationReports) {
      const parts = [];
      request.on("data", (part) => parts.push(part));
      request.on("end", () => {
        violations.push(Buffer.concat(parts).toString("utf8"));
        response.writeHead(204).end();
      });
      return;
    }
    const name = path === "/" ? "index.html" : path.slice(1);
    const refusal = refused(path);
    if (refusal === "drop") {
      request.socket.destroy();
      return;
    }
    if (!/^[A-Za-z0-9._-]+$/.test(name) || !(extname(name) in mimeTypes) || refusal) {
      response.writeHead(404).end();
      return;
    }
    let body;
    try {
      body = readFileSync(join(typeof served === "function" ? served(path) : served, name));
    } catch {
      response.writeHead(404).end();
      return;
    }
    const tag = `"${createHash("sha256").update(body).digest("hex").slice(0, 32)}"`;
    const headers = {
      "Content-Type": mimeTypes[extname(name)],
      "Cache-Control": contentNamed(name) ? "public, max-age=31536000, immutable" : "no-cache",
      ETag: tag,
    };
    if (extname(name) === ".html") {
      headers["Content-Security-Policy"] = `${securityPolicy}; report-uri ${violationReports}`;
    }
    if (request.headers["if-none-match"] === tag) {
      response.writeHead(304, headers).end();
      return;
    }
    downloads.set(path, (downloads.get(path) ?? 0) + 1);
    // What the service worker asks for names it as the referrer.
    if ((request.headers.referer ?? "").endsWith("/service-worker.js")) {
      workerDownloads.set(path, (workerDownloads.get(path) ?? 0) + 1);
    }
    response.writeHead(200, headers);
    response.end(changed(path, body));
  });
  await new Promise((resolvePromise, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", resolvePromise);
  });
  return {
    server,
    url: `http://127.0.0.1:${server.address().port}/`,
    downloads,
    workerDownloads,
    violations,
    change: (change) => {
      changed = change;
    },
    serve: (folder) => {
      served = folder;
    },
    refuse: (test) => {
      refused = test;
    },
  };
}

// Chromium from the CHROMIUM setting, else the first of its usual names on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      const candidate = join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error("no chromium on PATH; install Debian's chromium or set CHROMIUM to the browser to use");
}

export async function launchBrowser() {
  const userDataDir = mkdtempSync(join(tmpdir(), "rizidi-chromium-"));
  const args = [
    "--headless",
    "--disable-gpu",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-quic",
    `--user-data-dir=${userDataDir}`,
  ];
  // Chromium's sandbox will not start as root.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args,
    protocolTimeout: deadlineMs * 2,
  });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

// A page with the game, and everything it logs that a player would count as
// a fault: console errors, uncaught exceptions, failed requests. A device
// names one of Chromium's emulated phones (its screen, touch and user agent).
// browser may be a browser context, and its engine any that puppeteer drives.
// beforeLoad runs in the page before any of its scripts.
export async function openGame(browser, url, { viewport = { width: 1000, height: 760 }, device, beforeLoad } = {}) {
  const page = await browser.newPage();
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  if (device) {
    await page.emulate(KnownDevices[device]);
  } else {
    await page.setViewport(viewport);
  }
  const faults = [];
  // Every breach of the page's security policy, as the page hears of it.
  await page.evaluateOnNewDocument(() => {
    window.policyViolations = [];
    document.addEventListener("securitypolicyviolation", (event) => {
      window.policyViolations.push(`${event.violatedDirective} refused ${event.blockedURI || "an inline part"}`);
    });
  });
  page.on("console", (message) => {
    if (message.type() === "error") faults.push(`console error: ${message.text()}`);
  });
  page.on("pageerror", (error) => faults.push(`page error: ${error.message}`));
  page.on("requestfailed", (request) => faults.push(`request failed: ${request.url()}`));
  page.on("response", (response) => {
    if (response.status() >= 400) faults.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  await page.goto(url, { waitUntil: "load" });
  return { page, faults };
}

export async function waitFor(page, predicate, what, arg) {
  try {
    return await page.waitForFunction(predicate, { timeout: deadlineMs, polling: 10 }, arg);
  } catch (error) {
    throw new Error(`timed out waiting for ${what}: ${error.message}`);
  }
}

// The test hook: the game waits in its pause once this many frames, or more,
// have reached the canvas, until the hold is moved on. Returns the frame it
// holds at, whose pass is firstDrawnPass - 1 + that count.
export async function holdAtFrame(page, frame) {
  await page.evaluate((at) => {
    Module.holdAtFrame = at;
  }, frame);
  await waitFor(page, (at) => Module.heldAtFrame !== undefined && Module.heldAtFrame >= at, `frame ${frame}`, frame);
  return page.evaluate(() => Module.heldAtFrame);
}

export async function releaseHold(page) {
  await page.evaluate(() => {
    delete Module.holdAtFrame;
  });
}

export function passOfFrame(frame) {
  return firstDrawnPass - 1 + frame;
}

// The canvas as rows of RGB bytes, as a binary PPM holds them.
export async function canvasRgb(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const { data } = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height);
    const rgb = new Uint8Array((data.length / 4) * 3);
    for (let i = 0, j = 0; i < data.length; i += 4, j += 3) {
      rgb[j] = data[i];
      rgb[j + 1] = data[i + 1];
      rgb[j + 2] = data[i + 2];
    }
    let text = "";
    for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode(...rgb.subarray(i, i + 0x8000));
    return [canvas.width, canvas.height, btoa(text)];
  });
  const [width, height, pixels] = base64;
  return { width, height, rgb: Buffer.from(pixels, "base64") };
}

// Waits until the page's own keydown or keyup listener has seen the key, so
// that SDL, listening on the same window, has queued it too.
export async function pressKey(page, key, down) {
  const before = await page.evaluate(() => window.keyEventsSeen ?? 0);
  if (down) await page.keyboard.down(key);
  else await page.keyboard.up(key);
  await waitFor(page, (count) => (window.keyEventsSeen ?? 0) > count, `the ${key} event`, before);
}

export async function countKeyEvents(page) {
  await page.evaluate(() => {
    if (window.keyEventsSeen !== undefined) return;
    window.keyEventsSeen = 0;
    const count = () => {
      window.keyEventsSeen += 1;
    };
    window.addEventListener("keydown", count, true);
    window.addEventListener("keyup", count, true);
  });
}

const run = promisify(execFile);

// rizidi-replay built for Node: the World state and the frame after a number
// of passes with the keys of a key script ('PASS KEYS' lines).
export async function replay(passes, keyScript) {
  const dir = mkdtempSync(join(tmpdir(), "rizidi-replay-"));
  try {
    const keys = join(dir, "keys.txt");
    const frame = join(dir, "frame.ppm");
    writeFileSync(keys, keyScript);
    const { stdout } = await run(
      process.execPath,
      [join(webDir, "rizidi-replay.js"), "--passes", String(passes), "--keys", keys,
        "--state", "--frame", frame],
      { maxBuffer: 64 * 1024 * 1024 },
    );
    return { state: parseState(stdout), ppm: readFileSync(frame) };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

function parseState(text) {
  const state = {};
  for (const line of text.split("\n")) {
    const [name, ...values] = line.split(" ");
    if (name === "player" || name === "camera") state[name] = { x: Number(values[0]), y: Number(values[1]) };
    if (name === "pass") state.pass = Number(values[0]);
  }
  return state;
}

// The RGB bytes of a binary PPM of the frame's size.
export function ppmRgb(ppm) {
  const header = `P6\n${frameWidth} ${frameHeight}\n255\n`;
  if (ppm.subarray(0, header.length).toString("latin1") !== header) throw new Error("not an 800 x 600 binary PPM");
  return ppm.subarray(header.length);
}

// How the canvas differs from a frame: null when it is the same pixel for pixel.
export function frameDifference(canvas, ppm) {
  if (canvas.width !== frameWidth || canvas.height !== frameHeight) {
    return `the canvas is ${canvas.width} x ${canvas.height}, not ${frameWidth} x ${frameHeight}`;
  }
  const expected = ppmRgb(ppm);
  let differing = 0;
  let first = null;
  for (let pixel = 0; pixel < frameWidth * frameHeight; ++pixel) {
    const i = pixel * 3;
    if (canvas.rgb[i] !== expected[i] || canvas.rgb[i + 1] !== expected[i + 1] || canvas.rgb[i + 2] !== expected[i + 2]) {
      if (first === null) {
        const hex = (bytes) => [...bytes].map((b) => b.toString(16).padStart(2, "0")).join("");
        first = `(${pixel % frameWidth}, ${Math.floor(pixel / frameWidth)}) is #${hex(canvas.rgb.subarray(i, i + 3))}` +
          ` where the replay has #${hex(expected.subarray(i, i + 3))}`;
      }
      ++differing;
    }
  }
  return differing === 0 ? null : `${differing} pixels differ; the first, ${first}`;
}

// A key script for rizidi-replay: from pass PASS on, the keys KEYS are held.
export function keyScript(changes) {
  return changes.map(([pass, keys]) => `${pass} ${keys}\n`).join("");
}

// Asserts that the canvas shows the replay's frame at the pass of this frame,
// with the keys of the changes held; returns the replay's state.
export async function assertCanvasIsReplay(page, frame, changes) {
  const pass = passOfFrame(frame);
  const [canvas, expected] = await Promise.all([canvasRgb(page), replay(pass, keyScript(changes))]);
  const difference = frameDifference(canvas, expected.ppm);
  if (difference !== null) throw new Error(`frame ${frame} (pass ${pass}) is not the replay's: ${difference}`);
  return expected.state;
}

// One step of a walk checked against the replay: the keys held from the pass
// after frame `from` (at which the game is held), added to the walk's
// changes; then `frames` frames on, the canvas the replay's of every change
// so far. Returns the frame the game is held at then, and the replay's state.
export async function checkWalk(page, changes, from, keys, frames = 30) {
  changes.push([passOfFrame(from) + 1, keys]);
  const frame = await holdAtFrame(page, from + frames);
  return { frame, state: await assertCanvasIsReplay(page, frame, changes) };
}

export const statusText = (page) => page.evaluate(() => document.getElementById("status").textContent);

// Runs body with a page of the game, then checks it logged no fault.
export async function withGame(browser, url, options, body) {
  const game = await openGame(browser, url, options);
  try {
    await body(game.page);
    const violations = await game.page.evaluate(() => window.policyViolations ?? []);
    if (violations.length > 0) game.faults.push(...violations.map((text) => `policy violation: ${text}`));
    if (game.faults.length > 0) throw new Error(`the page logged errors: ${game.faults.join("; ")}`);
  } finally {
    await game.page.close();
  }
}

// The page's gamepads, as navigator.getGamepads() gives them, the caller's
// own, each with the standard mapping's 17 buttons and 4 axes: run in the
// page, it gives it testPad(index, {buttons, axes}), which plugs the pad in
// if need be and sets what it holds, and unplugTestPad(index).
export const fakeGamepads = () => {
  window.testPads = [];
  navigator.getGamepads = () => window.testPads.slice();
  window.testPad = (index, change) => {
    let pad = window.testPads[index];
    const plugging = !pad;
    if (plugging) {
      pad = {
        id: `Test Pad ${index} (STANDARD GAMEPAD Vendor: 1209 Product: 0001)`,
        index,
        connected: true,
        mapping: "standard",
        axes: [0, 0, 0, 0],
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
      };
      window.testPads[index] = pad;
    }
    for (const [button, down] of Object.entries(change.buttons ?? {})) {
      pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
    }
    for (const [axis, value] of Object.entries(change.axes ?? {})) pad.axes[axis] = value;
    pad.timestamp = performance.now();
    if (plugging) {
      const event = new Event("gamepadconnected");
      event.gamepad = pad;
      window.dispatchEvent(event);
    }
  };
  window.unplugTestPad = (index) => {
    const pad = window.testPads[index];
    delete window.testPads[index];
    pad.connected = false;
    const event = new Event("gamepaddisconnected");
    event.gamepad = pad;
    window.dispatchEvent(event);
  };
};

// A copy of the build, to be served and changed, in a new folder the caller
// removes.
export function copyOfBuild() {
  const folder = mkdtempSync(join(tmpdir(), "rizidi-release-"));
  cpSync(webDir, folder, { recursive: true });
  return folder;
}

const source = (path) => new URL(`../../${path}`, import.meta.url).pathname;

// Makes the copy of the build in folder a new release: another page (marked
// by a <meta name="release" content="new">) and another program (its script
// ending in a "// the new release" line), with their worker, as the build
// writes them.
export function makeNewRelease(folder) {
  const work = mkdtempSync(join(tmpdir(), "rizidi-template-"));
  try {
    const template = readFileSync(source("platform/web/index.html"), "utf8");
    writeFileSync(join(work, "index.html"), template.replace("<title>", '<meta name="release" content="new">\n<title>'));
    appendFileSync(join(folder, "rizidi.js"), "\n// the new release\n");
    const version = JSON.parse(readFileSync(join(folder, "rizidi.webmanifest"), "utf8")).version;
    execFileSync("cmake", [`-DWEB_DIR=${folder}`, `-DVERSION=${version}`, `-DPAGE_TEMPLATE=${join(work, "index.html")}`,
      `-DPAGE_SCRIPT=${source("platform/web/page.js")}`, `-DSTYLE_SHEET=${source("platform/web/rizidi.css")}`,
      `-DWORKER_TEMPLATE=${source("platform/web/service-worker.js.in")}`, "-P", source("platform/web/release_files.cmake")]);
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

// Which release a page is, by the page and by the program it runs.
export const releaseOf = (page) => page.evaluate(async () => {
  const marked = document.querySelector('meta[name="release"]') !== null;
  const script = [...document.scripts].find((element) => /\/rizidi\.[0-9a-f]+\.js$/.test(element.src));
  const program = await (await fetch(script.src)).text();
  return { page: marked ? "new" : "old", program: program.includes("// the new release") ? "new" : "old" };
});

// Where the canvas lies, what room the page gives it, and how it is drawn.
export const layoutOf = (page) =>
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
export const largest43 = (width, height) => (width * 3 <= height * 4 ? [width, (width * 3) / 4] : [(height * 4) / 3, height]);

export function assertFits(layout, what) {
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

// The files the build's service worker keeps: the object after "const files =".
export const keptFiles = JSON.parse(readFileSync(join(webDir, "service-worker.js"), "utf8").match(/const files = (\{[^}]*\})/)[1]);

// Once the page's service worker is active with every file it keeps cached.
export async function waitForKept(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await waitFor(page, async (count) => {
    const names = await caches.keys();
    if (names.length !== 1) return false;
    const kept = await (await caches.open(names[0])).keys();
    return kept.length === count;
  }, "the page's files kept", Object.keys(keptFiles).length);
}
