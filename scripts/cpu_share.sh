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

source scripts/private_xvfb.sh
source scripts/lib/figures.sh

clock_ticks=$(getconf CLK_TCK)
now() { date +%s.%N; }

# Prints the share of one core, in per cent, that the program used.
measure() {
    "$1" >"$work/program.log" 2>&1 &
    program_pid=$!
    sleep "$settle"
    kill -0 "$program_pid" 2>/dev/null || { echo "cpu_share: $1 ended early:" >&2; cat "$work/program.log" >&2; exit 1; }
    local start_ticks start_time end_ticks end_time
    start_ticks=$(cpu_ticks "$program_pid"); start_time=$(now)
    sleep "$seconds"
    end_ticks=$(cpu_ticks "$program_pid"); end_time=$(now)
    kill "$program_pid"; wait "$program_pid" 2>/dev/null || true
    program_pid=
    awk -v t="$((end_ticks - start_ticks))" -v hz="$clock_ticks" -v s="$start_time" -v e="$end_time" \
        'BEGIN { printf "%.2f", 100 * t / hz / (e - s) }'
}

floor_total=0
game_total=0
printf "%-8s %14s %14s %8s\n" "round" "floor % core" "game % core" "ratio"
for round in $(seq "$rounds"); do
    floor_share=$(measure "$floor")
    game_share=$(measure "$game")
    printf "%-8s %14s %14s %8s\n" "$round" "$floor_share" "$game_share" \
        "$(awk -v f="$floor_share" -v g="$game_share" 'BEGIN { printf "%.2f", g / f }')"
    floor_total=$(awk -v a="$floor_total" -v b="$floor_share" 'BEGIN { print a + b }')
    game_total=$(awk -v a="$game_total" -v b="$game_share" 'BEGIN { print a + b }')
done
awk -v f="$floor_total" -v g="$game_total" -v n="$rounds" \
    'BEGIN { printf "%-8s %14.2f %14.2f %8.2f   (target: at most 1.30)\n", "mean", f / n, g / n, g / f }'
