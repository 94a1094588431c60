// The page around the game: its status line, its touch controls, full screen
// and the picture's size, and the loading of the program. What the page
// decides is in plain functions over plain values, which Node's test runner
// tests without a browser (tests/web/page_logic.test.mjs); startPage, at the
// end, ties them to the page's elements. A classic script, not a module, so
// that a page opened as a file can still say what to do.

"use strict";

// Every sentence of the status line.
const sentences = {
  loading: "Loading…",
  clickToPlay: "Click to play.",
  touchOnly: "Touch the arrows to walk; close the page to stop.",
  howToPlay: (walkers, enders) => `${walkers} walk; ${enders} ends the game.`,
  notKept: "This browser keeps no copy of the game: it plays only with a network.",
  ended: "The game has ended. Reload the page to play again.",
  stopped: (status, report) =>
    `The game stopped with error ${status}${report ? `: ${report}` : ""}. Reload the page to try again.`,
  aborted: (what) => `The game stopped: ${what}. Reload the page to try again.`,
  notLoaded: "The game could not load. Check the network and reload the page.",
  fromFile:
    "Serve this folder over HTTP to play: browsers do not run the game from a file (bash scripts/web.sh --serve).",
};

// The directions the game takes, as the touch controls' data-held say them.
const heldBits = 1 | 2 | 4 | 8;

// What the player has to play with: the words for the arrow keys only where
// there is a keyboard's sort of pointer beside the touch screen, so that a
// phone never asks for keys it lacks.
function controlsOf({ maxTouchPoints, finePointer }) {
  const touch = maxTouchPoints > 0;
  return { touch, keyboard: !touch || finePointer };
}

// How to play with what the player has. A player with only a touch screen has
// no Escape: closing the page ends the game as well, and there is nothing to
// keep, so the page offers no control a stray touch could end a walk with.
function howToPlay({ keyboard, touch, gamepads }) {
  if (!keyboard && gamepads === 0) return sentences.touchOnly;
  const walk = [];
  const end = [];
  if (keyboard) {
    walk.push("Arrow keys");
    end.push("Escape");
  }
  if (touch) walk.push("the arrows on the screen");
  if (gamepads > 0) {
    walk.push("a gamepad");
    end.push("Back");
  }
  const walkers = walk.join(" or ");
  return sentences.howToPlay(`${walkers[0].toUpperCase()}${walkers.slice(1)}`, end.join(" or "));
}

// The status line while the game runs. The keys go to the page once it has
// the focus; until then it says how to give it (touch needs no focus). A page
// whose files the browser would not keep says that it needs the network.
function playingStatus({ keyboard, touch, gamepads, focused, kept }) {
  const play = focused || !keyboard ? { text: howToPlay({ keyboard, touch, gamepads }), alert: false }
    : { text: sentences.clickToPlay, alert: true };
  return kept === false ? { text: `${play.text} ${sentences.notKept}`, alert: true } : play;
}

// What the page says when the runtime ends, by its exit status and the lines
// the game wrote to its error stream.
function exitSentence(status, errorLines) {
  return status === 0 ? sentences.ended : sentences.stopped(status, errorLines.join(" "));
}

// The directions all fingers hold together.
function heldByFingers(directions) {
  let held = 0;
  for (const direction of directions) held |= direction;
  return held & heldBits;
}

// Full screen, by the standard calls or, where they are missing (Safari on
// iPads before 16.4), the prefixed ones; null where neither works, and the
// page then shows no Full screen control.
function fullScreenOf(doc, element) {
  if (typeof element.requestFullscreen === "function" && doc.fullscreenEnabled) {
    return {
      active: () => Boolean(doc.fullscreenElement),
      enter: () => element.requestFullscreen(),
      exit: () => doc.exitFullscreen(),
      change: "fullscreenchange",
    };
  }
  if (typeof element.webkitRequestFullscreen === "function" && doc.webkitFullscreenEnabled) {
    return {
      active: () => Boolean(doc.webkitFullscreenElement),
      // The prefixed calls return nothing, where the standard ones a promise.
      enter: () => Promise.resolve(element.webkitRequestFullscreen()),
      exit: () => Promise.resolve(doc.webkitExitFullscreen()),
      change: "webkitfullscreenchange",
    };
  }
  return null;
}

// The picture's size on the page: the largest 4:3 within the room it has.
function fitCanvas(width, height) {
  const fitted = Math.max(0, Math.min(width, (height * 4) / 3));
  return { width: fitted, height: (fitted * 3) / 4 };
}

// The cache the page leaves the WebAssembly it fetched in, for the service
// worker to keep rather than download it again (a browser may give the
// worker no cache of the page's); the worker drops it once it has kept its
// release.
const fetchedCache = "rizidi-fetched";

// Starts the game's WebAssembly as soon as its file has come, streamed where
// the server says it is WebAssembly, else from its bytes; one fetch either
// way. keep(response) is given a copy of what came.
async function instantiateProgram(fetched, imports, keep) {
  const response = await fetched;
  if (!response.ok) throw new Error(`HTTP ${response.status}`);
  keep(response.clone());
  if (typeof WebAssembly.instantiateStreaming === "function" &&
      response.headers.get("Content-Type") === "application/wasm") {
    return WebAssembly.instantiateStreaming(response, imports);
  }
  return WebAssembly.instantiate(await response.arrayBuffer(), imports);
}

// The page's elements tied to the functions above, and the program loaded.
function startPage() {
  // The program's files, named after their content: the page names them.
  const { program: programScript, wasm: programWasm } = document.currentScript.dataset;
  document.documentElement.classList.add("scripted");

  const canvas = document.getElementById("canvas");
  const stage = document.getElementById("stage");
  const bar = document.getElementById("bar");
  const main = document.querySelector("main");
  const statusLine = document.getElementById("status");
  const pad = document.getElementById("pad");
  const fullScreenButton = document.getElementById("fullscreen");
  const controls = controlsOf({
    maxTouchPoints: navigator.maxTouchPoints ?? 0,
    finePointer: matchMedia("(any-pointer: fine)").matches,
  });
  const fullScreen = fullScreenOf(document, stage);
  const errorLines = [];
  let running = false;
  let ended = false;
  let gamepads = 0;
  // Whether the browser keeps the page's files for offline play: unknown
  // until the service worker has registered or failed to.
  let kept;
  pad.hidden = !controls.touch;

  function say({ text, alert }) {
    statusLine.textContent = text;
    statusLine.className = alert ? "alert" : "";
  }
  function showStatus() {
    if (!running || ended) return;
    say(playingStatus({ ...controls, gamepads, focused: document.hasFocus(), kept }));
  }
  function end(text) {
    ended = true;
    say({ text, alert: true });
    pad.hidden = true;
  }

  function fit() {
    const full = fullScreen?.active() ?? false;
    const room = full ? innerHeight : innerHeight - bar.getBoundingClientRect().height -
      parseFloat(getComputedStyle(main).paddingTop);
    const { width, height } = fitCanvas(innerWidth, room);
    canvas.style.width = `${width}px`;
    canvas.style.height = `${height}px`;
  }
  fit();
  window.addEventListener("resize", fit);
  // The status line may take more lines or fewer as it changes.
  if (typeof ResizeObserver === "function") new ResizeObserver(fit).observe(bar);

  window.addEventListener("gamepadconnected", () => {
    ++gamepads;
    showStatus();
  });
  window.addEventListener("gamepaddisconnected", () => {
    gamepads = Math.max(0, gamepads - 1);
    showStatus();
  });
  window.addEventListener("focus", showStatus);
  window.addEventListener("blur", showStatus);
  canvas.addEventListener("mousedown", () => window.focus());

  // The touch controls: each finger holds the direction of the control it is
  // on, and follows it when it slides to another; the page tells the game
  // what all fingers hold together.
  const fingers = new Map();
  function holdByTouch() {
    const held = heldByFingers(fingers.values());
    for (const control of pad.children) control.classList.toggle("held", (held & Number(control.dataset.held)) !== 0);
    if (running && !ended) Module._rizidi_hold_by_touch(held);
  }
  function directionAt(x, y) {
    const control = document.elementFromPoint(x, y);
    return control && control.parentElement === pad ? Number(control.dataset.held) : 0;
  }
  pad.addEventListener("pointerdown", (event) => {
    event.preventDefault();
    fingers.set(event.pointerId, directionAt(event.clientX, event.clientY));
    holdByTouch();
  });
  pad.addEventListener("pointermove", (event) => {
    if (!fingers.has(event.pointerId)) return;
    fingers.set(event.pointerId, directionAt(event.clientX, event.clientY));
    holdByTouch();
  });
  for (const name of ["pointerup", "pointercancel"]) {
    pad.addEventListener(name, (event) => {
      fingers.delete(event.pointerId);
      holdByTouch();
    });
  }
  // A page that loses the focus or is hidden may never hear of the fingers lifted meanwhile.
  function releaseFingers() {
    fingers.clear();
    holdByTouch();
  }
  window.addEventListener("blur", releaseFingers);
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) releaseFingers();
  });
  pad.addEventListener("contextmenu", (event) => event.preventDefault());

  // Full screen shows the picture, and the touch controls with it, at the
  // largest 4:3 of the screen. The browser leaves full screen on Escape; that
  // Escape is the browser's, and never reaches the game, which only the
  // Escape typed outside full screen ends.
  fullScreenButton.hidden = fullScreen === null;
  if (fullScreen !== null) {
    fullScreenButton.addEventListener("click", () => {
      (fullScreen.active() ? fullScreen.exit() : fullScreen.enter()).catch(() => {});
      canvas.focus();
    });
    document.addEventListener(fullScreen.change, () => {
      fullScreenButton.textContent = fullScreen.active() ? "Leave full screen" : "Full screen";
      fit();
    });
    window.addEventListener("keydown", (event) => {
      if (event.key !== "Escape" || !fullScreen.active()) return;
      event.stopImmediatePropagation();
      event.preventDefault();
      fullScreen.exit().catch(() => {});
    }, true);
  }

  // Browsers load no .wasm into a page opened as a file.
  if (location.protocol === "file:") {
    end(sentences.fromFile);
    return;
  }

  // The WebAssembly is fetched at once, beside the script that runs it.
  const wasm = fetch(programWasm);
  let wasmFetched = null;
  window.Module = {
    canvas,
    instantiateWasm: (imports, receive) => {
      instantiateProgram(wasm, imports, (copy) => {
        wasmFetched = copy;
      }).then(
        ({ instance, module }) => receive(instance, module),
        () => end(sentences.notLoaded));
      return {};
    },
    print: (text) => console.log(text),
    printErr: (text) => {
      if (text.trim() !== "") errorLines.push(text.trim());
      console.error(text);
    },
    onRuntimeInitialized: () => {
      running = true;
      window.focus();
      showStatus();
      holdByTouch();
      keepForOffline();
    },
    onExit: (status) => end(exitSentence(status, errorLines)),
    onAbort: (what) => end(sentences.aborted(what)),
  };
  const script = document.createElement("script");
  script.src = programScript;
  script.async = true;
  script.addEventListener("error", () => end(sentences.notLoaded));
  document.body.appendChild(script);

  // Once the game runs, its files have come, and the worker keeps them (from
  // the browser's cache, and the WebAssembly from the page's own) so that a
  // visit without a network plays as well.
  // Only a page that no worker serves yet leaves it: a worker that serves
  // the page has kept its own release already.
  async function leaveWasm() {
    if (typeof caches === "undefined" || wasmFetched === null || navigator.serviceWorker.controller) return;
    try {
      await (await caches.open(fetchedCache)).put(programWasm, wasmFetched);
    } catch {
      // The worker downloads it, then.
    }
  }
  function keepForOffline() {
    const registered = "serviceWorker" in navigator
      ? leaveWasm().then(() => navigator.serviceWorker.register("service-worker.js"))
      : Promise.reject(new Error("no service workers"));
    registered.then(() => {
      kept = true;
    }, () => {
      kept = false;
      showStatus();
    });
  }
}

if (typeof document !== "undefined") startPage();
