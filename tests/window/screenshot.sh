#!/usr/bin/env bash
# Takes the README's screenshot from the real window: the game on a private X
# server, a second of play without keys and half a second holding Right, then
# the window captured as a PNG. Run by hand after a build:
#   bash tests/window/screenshot.sh [BUILD_DIR] [OUT.png]   (defaults: build, docs/screenshot.png)
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
out=${2:-$here/../../docs/screenshot.png}
RIZIDI_BACKEND=x11
source "$here/../harness/window.sh" "$build/rizidi" "$build/rizidi-replay" "$build/tests/window/window_request" \
    "$build/tests/window/frame_check"

start_display 1280x1024
show_game
wait_until_ms $((FIRST_FRAME_MS + 1000))
key_down Right
held=$(now_ms)
wait_until_ms $((held + 500))
import -window "$WINDOW" "png:$WORK/screenshot.png" || fail "cannot capture the window"
key_up Right
press_escape_and_expect_exit
mkdir -p "$(dirname "$out")"
mv "$WORK/screenshot.png" "$out"
echo "wrote $out"
