#!/usr/bin/env bash
# Measures, under a private Xvfb, the time from a press to the showing of the
# first frame with the dot moved: a game controller's d-pad against an arrow
# key, each from SDL's own event time (as SDL queues the event, once the loop
# takes the window's events) to the end of the frame's showing. The desktop
# game's test twin (tests/pads/pad_twin.cpp) runs the game's own loop with a
# virtual pad, and reports each figure. Presses alternate, right then left, a
# pad's then a key's, with the dot standing still between them.
#   scripts/pad_latency.sh
# LATENCY_PRESSES (default 40) sets the number of presses of each.
set -euo pipefail
cd "$(dirname "$0")/.."
presses=${LATENCY_PRESSES:-40}

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "pad_latency: $tool is not installed (scripts/setup.sh --test)" >&2; exit 1; }
done
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target pad_twin >/dev/null
twin=build/tests/pads/pad_twin

source tests/harness/private_xvfb.sh
source tests/harness/figures.sh
source tests/harness/wait.sh

fail() {
    echo "pad_latency: $*" >&2
    exit 1
}

commands=$work/commands
echo "0 attach" >"$commands"
"$twin" "$commands" >"$work/twin.out" 2>"$work/twin.err" &
program_pid=$!

# wait_moved N: returns once the twin has reported N moves.
wait_moved() {
    local deadline=$((SECONDS + 30))
    until (($(grep -c '^moved by' "$work/twin.out") >= $1)); do
        kill -0 "$program_pid" 2>/dev/null || fail "the twin ended: $(cat "$work/twin.err")"
        ((SECONDS < deadline)) || fail "no move reported within 30 s"
        sleep 0.01
    done
}

deadline=$((SECONDS + 30))
until window=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n1) && [[ -n $window ]]; do
    ((SECONDS < deadline)) || fail "the twin's window did not show"
    sleep 0.05
done
xdotool mousemove --window "$window" 400 300
# The first frame, past the warm-up, before the first press.
echo "4020 stop" >>"$commands"
twin_stopped() { grep -qx 'stopped 4020' "$work/twin.out" || ! kill -0 "$program_pid" 2>/dev/null; }
wait_until 30 "the twin to stop before pass 4020" twin_stopped || fail "the twin did not reach its first frame"
kill -0 "$program_pid" 2>/dev/null || fail "the twin ended: $(cat "$work/twin.err")"
echo go >>"$commands"

moves=0
for ((press = 0; press < presses; ++press)); do
    if ((press % 2 == 0)); then direction=right key=Right; else direction=left key=Left; fi
    printf '+0 press 0 dp%s\n+1 release 0 dp%s\n' "$direction" "$direction" >>"$commands"
    wait_moved $((moves += 1))
    sleep 0.05
    xdotool keydown "$key"
    wait_moved $((moves += 1))
    xdotool keyup "$key"
    sleep 0.05
done

# Back ends the game, as a player would.
echo "+0 press 0 back" >>"$commands"
wait "$program_pid" || fail "the twin ended with status $?: $(cat "$work/twin.err")"
program_pid=

for by in pad key; do
    sed -n "s/^moved by $by after \\([0-9.]*\\) ms$/\\1/p" "$work/twin.out" >"$work/$by"
    printf '%-44s median %6s ms, slowest %6s ms (%s presses)\n' \
        "$by press to the frame showing the dot moved" "$(median <"$work/$by")" \
        "$(sort -g "$work/$by" | tail -n1)" "$(wc -l <"$work/$by")"
done
