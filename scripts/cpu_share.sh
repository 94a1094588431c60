#!/usr/bin/env bash
# Measures the CPU share of the real game in a real window against the floor
# program that only presents a changed 800 x 600 frame every 10 ms, both under
# one private Xvfb, in alternating rounds. The share is the process's user and
# system time (/proc/PID/stat) over the wall time of the measurement.
#   scripts/cpu_share.sh
# CPU_SHARE_SECONDS (default 5) and CPU_SHARE_ROUNDS (default 3) set the length.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${CPU_SHARE_SECONDS:-5}
rounds=${CPU_SHARE_ROUNDS:-3}
settle=1  # seconds after the start, to leave the warm-up and start-up out

command -v Xvfb >/dev/null || { echo "cpu_share: Xvfb is not installed (Debian: xvfb)" >&2; exit 1; }
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target rizidi rizidi_present_floor >/dev/null
game=build/rizidi
floor=build/tools/measure/rizidi_present_floor

source tests/harness/private_xvfb.sh
source tests/harness/figures.sh

# Prints the share of one core, in per cent, that the program used.
measure() {
    "$1" >"$work/program.log" 2>&1 &
    program_pid=$!
    sleep "$settle"
    kill -0 "$program_pid" 2>/dev/null || { echo "cpu_share: $1 ended early:" >&2; cat "$work/program.log" >&2; exit 1; }
    core_share "$program_pid" "$seconds"
    kill "$program_pid"; wait "$program_pid" 2>/dev/null || true
    program_pid=
}
measure_floor() { measure "$floor"; }
measure_game() { measure "$game"; }

floor_rounds "$rounds" 1.30
