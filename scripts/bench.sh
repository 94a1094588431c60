#!/usr/bin/env bash
# Builds and runs the benchmarks, then prints each figure beside its floor: the
# median of several repetitions, measured side by side in one run.
#   scripts/bench.sh
# BENCH_REPETITIONS (default 10) sets the repetitions of each benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=${BENCH_REPETITIONS:-10}

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target rizidi_bench >/dev/null 2>&1 || {
    echo "bench: cannot build rizidi_bench; is Google Benchmark installed (Debian: libbenchmark-dev)?" >&2
    exit 1
}

output=$(build/bench/rizidi_bench --benchmark_repetitions="$repetitions" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true 2>/dev/null)

# Lines "NAME_median  REAL UNIT  CPU UNIT  REPS [per_car=...]"; CPU time in us.
echo "$output" | awk '
    function us(value, unit) {
        if (unit == "ns") return value / 1000
        if (unit == "ms") return value * 1000
        if (unit == "s") return value * 1000000
        return value
    }
    $1 ~ /_median$/ {
        name = $1; sub(/_median$/, "", name); sub(/\/iterations:[0-9]+$/, "", name)
        t[name] = us($4, $5)
    }
    END {
        floor = t["floor_memset"]
        if (floor == "") { print "bench: no results" > "/dev/stderr"; exit 1 }
        printf "%-44s %12s %10s\n", "figure (median CPU time)", "time", "ratio"
        printf "%-44s %9.1f us %10s\n", "floor: memset of the 800 x 600 frame", floor, "1.00"
        printf "%-44s %9.1f us %7.2f x memset\n", "floor: copy of the frame to a window buffer", t["floor_copy"], t["floor_copy"] / floor
        printf "%-44s %9.1f us %7.2f x memset (target 1.0)\n", "drawn pass: traffic, player, whole frame", t["drawn_pass"], t["drawn_pass"] / floor
        printf "%-44s %9.1f us %7.2f x memset (target 1.0)\n", "drawn pass, the camera following the player", t["drawn_pass_camera_moving"], t["drawn_pass_camera_moving"] / floor
        printf "%-44s %9.1f us %7.2f x memset\n", "frame alone", t["frame_alone"], t["frame_alone"] / floor
        printf "%-44s %9.1f us %7.2f x memset\n", "traffic alone, 4000 cars", t["traffic/4000"], t["traffic/4000"] / floor
        printf "%-44s %9.1f ms %10s (target: 20 ms)\n", "warm-up: 3999 passes from the start", t["warm_up"] / 1000, "-"
        printf "%-44s %9.1f ms %7.2f x 20001 memsets (target 1.0)\n", "replay: 24000 passes walking right", t["walk_right"] / 1000, t["walk_right"] / (20001 * floor)
        print ""
        printf "%-44s %12s %10s\n", "traffic as the car count grows", "per car", "vs 4000"
        per_car_4000 = t["traffic/4000"] / 4000
        split("500 1000 2000 3000 4000", counts, " ")
        for (i = 1; i <= 5; ++i) {
            n = counts[i]
            per_car = t["traffic/" n] / n
            printf "%-44s %9.2f ns %7.2f\n", n " cars", per_car * 1000, per_car / per_car_4000
        }
    }'
