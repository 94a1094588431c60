// The three browser engines the page is played in: Chromium (Blink) and
// Firefox ESR (Gecko), driven by puppeteer-core, the one by the DevTools
// protocol, the other by WebDriver BiDi; and WebKitGTK's MiniBrowser, driven
// by WebDriver classic (webkit.mjs). Each engine gives visitors: a visitor is
// a profile of its own, with no earlier visit, whose open(url) shows the page
// in a tab that offers what the tests use of puppeteer's Page.

import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import puppeteer from "puppeteer-core";

import { deadlineMs, launchBrowser, openGame } from "./harness.mjs";
import { launchWebKit } from "./webkit.mjs";

export const engineNames = (process.env.RIZIDI_ENGINES ?? "chromium firefox webkit").split(/[ ,]+/).filter(Boolean);
export const firefoxBinary = process.env.FIREFOX ?? "/usr/bin/firefox-esr";
const viewport = { width: 1000, height: 760 };

async function launchFirefox({ touch }) {
  const profile = mkdtempSync(join(tmpdir(), "rizidi-firefox-"));
  const browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: firefoxBinary,
    protocol: "webDriverBiDi",
    headless: true,
    userDataDir: profile,
    protocolTimeout: deadlineMs * 2,
    // Gecko has a touch screen, and so touch points, only when told to.
    extraPrefsFirefox: touch ? { "dom.maxtouchpoints.testing.value": 5 } : {},
  });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A puppeteer-driven engine's visitors: browser contexts of their own.
function puppeteerVisitors(browser) {
  return async () => {
    const context = await browser.createBrowserContext();
    const games = [];
    return {
      async open(url, options = {}) {
        const game = await openGame(context, url, { viewport, ...options });
        games.push(game);
        return game.page;
      },
      // What the visitor's pages logged that a player would count as a fault.
      faults: () => games.flatMap((game) => game.faults),
      close: () => context.close(),
    };
  };
}

// Starts an engine; touch gives Gecko a touch screen (the others have none
// to give, or have it per page).
export async function launchEngine(name, { touch = false } = {}) {
  if (name === "chromium") {
    const chromium = await launchBrowser();
    return { name, browser: chromium.browser, visitor: puppeteerVisitors(chromium.browser), close: chromium.close };
  }
  if (name === "firefox") {
    const firefox = await launchFirefox({ touch });
    return { name, browser: firefox.browser, visitor: puppeteerVisitors(firefox.browser), close: firefox.close };
  }
  if (name === "webkit") {
    const webkit = await launchWebKit({ deadlineMs });
    return {
      name,
      // A WebDriver session is a profile of its own, with one tab.
      visitor: async () => {
        const tab = await webkit.session();
        return {
          async open(url) {
            await tab.goto(url);
            return tab;
          },
          faults: () => [],
          close: () => tab.close(),
        };
      },
      close: webkit.close,
    };
  }
  throw new Error(`no engine named ${name} (chromium, firefox, webkit)`);
}
