#!/usr/bin/env bash
# Measures the CPU share of the real game in desktop full screen against the
# floor program that keeps a still 800 x 600 picture in full screen, scaled
# and shown the same way (tools/measure/full_screen_floor.cpp), at each
# screen size under a private Xvfb with openbox (a window manager makes the
# full screen), in alternating rounds. The game is switched to full screen
# with F11 once its first frame shows. The share is the process's user and
# system time (/proc/PID/stat) over the wall time of the measurement.
#   scripts/full_screen_cpu_share.sh [WIDTHxHEIGHT...]   (default 3840x2160 1920x1080)
# CPU_SHARE_SECONDS (default 5) and CPU_SHARE_ROUNDS (default 3) set the length.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${CPU_SHARE_SECONDS:-5}
rounds=${CPU_SHARE_ROUNDS:-3}
settle=1  # seconds after the switch, to leave the warm-up, the switch and the first whole frame out
sizes=("$@")
((${#sizes[@]} > 0)) || sizes=(3840x2160 1920x1080)

for tool in Xvfb openbox xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "full_screen_cpu_share: '$tool' is missing (scripts/setup.sh --test installs it)" >&2; exit 1; }
done
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target rizidi rizidi_full_screen_floor window_request >/dev/null
game=build/rizidi
floor=build/tools/measure/rizidi_full_screen_floor

source tests/harness/xvfb.sh
source tests/harness/window_manager.sh
source tests/harness/figures.sh
work=$(mktemp -d)
xvfb_pid= program_pid=
end_server() {
    [[ -n $program_pid ]] && kill -KILL "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    window_manager_stop
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    program_pid= xvfb_pid=
}
trap 'end_server; rm -rf "$work"' EXIT

# wait_full_screen PID WIDTH HEIGHT [KEY]: the program's window shown, KEY
# typed into it if given, and the window then covering the screen.
wait_full_screen() {
    local pid=$1 width=$2 height=$3 key=${4:-} window= deadline=$((SECONDS + 20))
    until window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1) && [[ -n $window ]]; do
        kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)) || { echo "full_screen_cpu_share: no window" >&2; exit 1; }
        sleep 0.05
    done
    if [[ -n $key ]]; then
        sleep 0.5  # past the warm-up: the first frame is there
        xdotool windowfocus --sync "$window" key "$key"
    fi
    until xwininfo -id "$window" | grep -q "Width: $width\$" && xwininfo -id "$window" | grep -q "Height: $height\$"; do
        kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)) || { echo "full_screen_cpu_share: not in full screen" >&2; exit 1; }
        sleep 0.05
    done
}

# measure PROGRAM WIDTH HEIGHT [KEY]: prints the share of one core, in per
# cent, that the program used in full screen.
measure() {
    "$1" >"$work/program.log" 2>&1 &
    program_pid=$!
    wait_full_screen "$program_pid" "$2" "$3" "${4:-}"
    sleep "$settle"
    kill -0 "$program_pid" 2>/dev/null || { echo "full_screen_cpu_share: $1 ended early:" >&2; cat "$work/program.log" >&2; exit 1; }
    core_share "$program_pid" "$seconds"
    kill "$program_pid"; wait "$program_pid" 2>/dev/null || true
    program_pid=
}
measure_floor() { measure "$floor" "$width" "$height"; }
measure_game() { measure "$game" "$width" "$height" F11; }

for size in "${sizes[@]}"; do
    width=${size%x*} height=${size#*x}
    xvfb_start "${size}x24" "$work/xvfb.log" || exit 1
    xvfb_pid=$XVFB_PID
    export DISPLAY=$XVFB_DISPLAY
    window_manager_start "openbox --sm-disable" "$work/wm.log" build/tests/window/window_request ||
        { echo "full_screen_cpu_share: no window manager at $size, so no full screen" >&2; exit 1; }
    echo "full screen at $size:"
    floor_rounds "$rounds" 1.00
    end_server
done
