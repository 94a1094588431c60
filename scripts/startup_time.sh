#!/usr/bin/env bash
# Measures from outside, under a private Xvfb, the time from starting rizidi
# to its window showing the first frame, beside the same time for the floor
# program that shows a frame as soon as SDL has made its window: the SDL
# start-up. Rounds alternate; the medians are compared.
#   scripts/startup_time.sh
# STARTUP_ROUNDS (default 7) sets the number of rounds.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${STARTUP_ROUNDS:-7}

command -v Xvfb >/dev/null || { echo "startup_time: Xvfb is not installed (Debian: xvfb)" >&2; exit 1; }
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target rizidi rizidi_present_floor rizidi_first_frame_probe >/dev/null
probe=build/tools/measure/rizidi_first_frame_probe
[[ -x $probe ]] || { echo "startup_time: no first-frame probe; is Xlib installed (Debian: libx11-dev)?" >&2; exit 1; }

source tests/harness/private_xvfb.sh
source tests/harness/figures.sh

# The probe prints "window_ms W first_frame_ms F"; keep F.
first_frame_ms() { "$probe" "$1" | awk '{ print $4 }'; }

for round in $(seq "$rounds"); do
    first_frame_ms build/tools/measure/rizidi_present_floor >>"$work/floor"
    first_frame_ms build/rizidi >>"$work/game"
done
floor_ms=$(median <"$work/floor")
game_ms=$(median <"$work/game")
printf "%-52s %8s ms\n" "SDL start-up (floor program's first frame), median" "$floor_ms"
printf "%-52s %8s ms\n" "rizidi's first frame, median" "$game_ms"
awk -v f="$floor_ms" -v g="$game_ms" \
    'BEGIN { printf "%-52s %8.1f ms   (target: at most 30)\n", "rizidi beyond the SDL start-up", g - f }'
