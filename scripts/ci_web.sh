#!/usr/bin/env bash
# The browser stage of CI: builds build-web/ with what the tests need
# (scripts/web.sh --test), runs clang-tidy on the web display, checks that
# rizidi-replay under Node gives the golden replays' digests, then plays the
# page in headless Chromium (tests/web/, with puppeteer-core as its
# package-lock.json pins it), and its main cases in all three engines:
# Chromium, Firefox ESR and WebKit's MiniBrowser (tests/web/engines.test.mjs,
# which prints what an engine cannot run); scripts/setup.sh --browser
# installs them from Debian.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh --test

# The web display builds for the web alone, so scripts/ci_checks.sh cannot
# run clang-tidy on it: it is checked here, for Emscripten's target, and any
# finding fails the stage.
sysroot=$(em-config CACHE)/sysroot
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! clang-tidy -p build-web --quiet --warnings-as-errors='*' --extra-arg=--target=wasm32-unknown-emscripten \
    --extra-arg=--sysroot="$sysroot" --extra-arg=-D__EMSCRIPTEN__ --extra-arg=-isystem"$sysroot/include/c++/v1" \
    platform/web/*.cpp >"$work/tidy.log" 2>&1; then
    grep -vE '^([0-9]+ warnings? generated\.|Suppressed [0-9]+ warnings|Use -header-filter)' "$work/tidy.log" >&2 || true
    echo "ci_web: clang-tidy's findings above fail the stage" >&2
    exit 1
fi

printf '#!/bin/sh\nexec node %q "$@"\n' "$PWD/build-web/rizidi-replay.js" >"$work/rizidi-replay"
chmod +x "$work/rizidi-replay"
bash tests/golden/check.sh "$work/rizidi-replay"

cd tests/web
npm ci --no-audit --no-fund --loglevel=error
node --test .
