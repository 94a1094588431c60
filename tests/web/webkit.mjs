// WebKit for the browser tests: WebKitGTK's MiniBrowser, driven through
// WebKitWebDriver by plain WebDriver (classic) calls over HTTP, on an X
// server of its own (Xvfb, with openbox to manage its windows, which full
// screen needs). A session stands for a page: it offers the part of
// puppeteer's Page that the tests use (goto, evaluate, waitForFunction,
// keyboard, click, screenshot, close), so that the harness's helpers take
// either.

import { spawn } from "node:child_process";
import { closeSync, mkdtempSync, openSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

export const webKitDriver = process.env.WEBKIT_WEBDRIVER ?? "/usr/bin/WebKitWebDriver";
export const miniBrowser = process.env.WEBKIT_MINIBROWSER ?? "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

// WebDriver's codes for the keys the tests press.
const keyCodes = {
  ArrowLeft: "\uE012",
  ArrowUp: "\uE013",
  ArrowRight: "\uE014",
  ArrowDown: "\uE015",
  Escape: "\uE00C",
};
const pollMs = 10;
const startMs = 15_000;

// Polls until check gives something other than undefined, or fails saying
// what it waited for once the deadline has passed.
async function poll(check, what, deadlineMs) {
  const deadline = Date.now() + deadlineMs;
  for (;;) {
    const value = await check();
    if (value !== undefined) return value;
    if (Date.now() > deadline) throw new Error(`timed out after ${deadlineMs} ms waiting for ${what}`);
    await sleep(pollMs);
  }
}

// A port nothing listens on, which the system picks.
async function freePort() {
  const probe = createServer();
  await new Promise((done) => probe.listen(0, "127.0.0.1", done));
  const { port } = probe.address();
  await new Promise((done) => probe.close(done));
  return port;
}

// An Xvfb on a display number the server picks itself, and openbox on it.
async function startDisplay(dir) {
  const numberFile = join(dir, "display");
  const fd = openSync(numberFile, "w");
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x900x24", "-nolisten", "tcp", "-noreset"],
    { stdio: ["ignore", "ignore", "ignore", fd] });
  closeSync(fd);
  const display = await poll(() => {
    const number = readFileSync(numberFile, "utf8").trim();
    return /^[0-9]+$/.test(number) ? `:${number}` : undefined;
  }, "Xvfb to take connections", startMs);
  const openbox = spawn("openbox", [], { stdio: "ignore", env: { ...process.env, DISPLAY: display } });
  return { display, processes: [openbox, xvfb] };
}

// WebKit's driver and its X server, started once; session() opens a page.
export async function launchWebKit({ deadlineMs }) {
  const dir = mkdtempSync(join(tmpdir(), "rizidi-webkit-"));
  const { display, processes } = await startDisplay(dir);
  const port = await freePort();
  const driver = spawn(webKitDriver, [`--port=${port}`], {
    stdio: "ignore",
    env: { ...process.env, DISPLAY: display },
  });
  processes.unshift(driver);
  const base = `http://127.0.0.1:${port}`;
  // Should the tests end without closing it, nothing it started stays behind.
  const stop = () => {
    for (const child of processes) child.kill();
  };
  process.once("exit", stop);

  async function call(method, path, body) {
    const response = await fetch(`${base}${path}`, {
      method,
      headers: body === undefined ? {} : { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const reply = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${reply.value?.error}: ${reply.value?.message}`);
    return reply.value;
  }
  await poll(async () => {
    try {
      return (await call("GET", "/status")).ready ? true : undefined;
    } catch {
      return undefined;
    }
  }, "WebKitWebDriver to start", startMs);

  async function session() {
    const created = await call("POST", "/session", {
      capabilities: {
        alwaysMatch: {
          browserName: "MiniBrowser",
          "webkitgtk:browserOptions": { binary: miniBrowser, args: ["--automation"] },
        },
      },
    });
    const at = `/session/${created.sessionId}`;
    await call("POST", `${at}/timeouts`, { script: deadlineMs * 2, pageLoad: deadlineMs });
    await call("POST", `${at}/window/rect`, { width: 1000, height: 760 });
    const keys = (actions) => call("POST", `${at}/actions`, { actions: [{ type: "key", id: "keys", actions }] });
    const code = (key) => keyCodes[key] ?? key;

    const page = {
      engine: "webkit",
      goto: (url) => call("POST", `${at}/url`, { url }),
      title: () => call("GET", `${at}/title`),
      // Runs fn in the page with the arguments given, waiting for the promise
      // it returns, if any.
      async evaluate(fn, ...args) {
        const script = `const done = arguments[arguments.length - 1];
          Promise.resolve().then(() => (${fn.toString()})(...arguments[0]))
            .then((value) => done({ value }), (error) => done({ error: String(error && error.stack || error) }));`;
        const result = await call("POST", `${at}/execute/async`, { script, args: [args] });
        if (result?.error !== undefined) throw new Error(`in the page: ${result.error}`);
        return result?.value ?? undefined;
      },
      async waitForFunction(fn, { timeout = deadlineMs } = {}, arg) {
        return poll(async () => ((await page.evaluate(fn, arg)) ? true : undefined), "a condition in the page", timeout);
      },
      keyboard: {
        down: (key) => keys([{ type: "keyDown", value: code(key) }]),
        up: (key) => keys([{ type: "keyUp", value: code(key) }]),
        press: (key) => keys([{ type: "keyDown", value: code(key) }, { type: "keyUp", value: code(key) }]),
      },
      // A click on the element the CSS selector finds, as a user's.
      async click(selector) {
        const element = await call("POST", `${at}/element`, { using: "css selector", value: selector });
        await call("POST", `${at}/element/${Object.values(element)[0]}/click`, {});
      },
      async screenshot() {
        return Buffer.from(await call("GET", `${at}/screenshot`), "base64");
      },
      close: () => call("DELETE", at),
    };
    return page;
  }

  return {
    session,
    async close() {
      process.off("exit", stop);
      stop();
      rmSync(dir, { recursive: true, force: true });
    },
  };
}
