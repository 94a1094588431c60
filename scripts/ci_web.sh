#!/usr/bin/env bash
# The browser stage of CI: builds build-web/ with what the tests need
# (scripts/web.sh --test), checks that rizidi-replay under Node gives the
# golden replays' digests, then plays the page in headless Chromium
# (tests/web/, with puppeteer-core as its package-lock.json pins it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh --test

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '#!/bin/sh\nexec node %q "$@"\n' "$PWD/build-web/rizidi-replay.js" >"$work/rizidi-replay"
chmod +x "$work/rizidi-replay"
bash tests/golden/check.sh "$work/rizidi-replay"

cd tests/web
npm ci --no-audit --no-fund --loglevel=error
node --test page.test.mjs
