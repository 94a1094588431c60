#!/usr/bin/env bash
# Measures the CPU share of the real game in a real window on a headless sway
# (natively, floating as it asks and tiled as a rule can force it, and under
# XWayland) and under a private Xvfb, in alternating rounds, with the share of
# the display server beside it (sway, with XWayland for the XWayland case, or
# Xvfb), and the window's drawing area and state. A share is
# the process's user and system time (/proc/PID/stat) over the wall time of
# the measurement, as in scripts/cpu_share.sh.
#   scripts/wayland_cpu_share.sh
# CPU_SHARE_SECONDS (default 5) and CPU_SHARE_ROUNDS (default 3) set the length.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${CPU_SHARE_SECONDS:-5}
rounds=${CPU_SHARE_ROUNDS:-3}
settle=1 # seconds after the first frame, to leave the start-up out

for tool in Xvfb Xwayland xwininfo xdotool; do
    command -v "$tool" >/dev/null ||
        { echo "wayland_cpu_share: '$tool' is not installed (scripts/setup.sh --test --wayland)" >&2; exit 1; }
done
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target rizidi rizidi-replay frame_check >/dev/null
source tests/wayland/lib.sh build/rizidi build/rizidi-replay build/tests/window/frame_check
source tests/harness/figures.sh
source tests/harness/xvfb.sh

clock_ticks=$(getconf CLK_TCK)

# share GAME_PID SERVER_PIDS...: the share of one core, in per cent, that the
# game used over the next $seconds seconds, and that the display server's
# processes used together.
share() {
    local game=$1 game_start server_start start_time game_end server_end end_time
    shift
    game_start=$(cpu_ticks "$game") server_start=$(cpu_ticks "$@") start_time=$(date +%s.%N)
    sleep "$seconds"
    game_end=$(cpu_ticks "$game") server_end=$(cpu_ticks "$@") end_time=$(date +%s.%N)
    awk -v g="$((game_end - game_start))" -v x="$((server_end - server_start))" -v hz="$clock_ticks" \
        -v s="$start_time" -v e="$end_time" 'BEGIN { printf "%.1f %.1f\n", 100 * g / hz / (e - s), 100 * x / hz / (e - s) }'
}

xvfb_pid=
stop_xvfb() {
    end_process "$xvfb_pid" TERM
    xvfb_pid=
}
# The lib's own clean-up, with the Xvfb ended first and the status kept.
cleanup_with_xvfb() {
    local status=$?
    stop_xvfb
    cleanup "$status"
}
trap cleanup_with_xvfb EXIT

# measure CASE: one run of the game; sets window (its drawing area's size
# and state), game_share and server_share.
measure() {
    local server_pids
    case $1 in
        floating | tiled | xwayland)
            if [[ $1 == tiled ]]; then
                start_sway 'for_window [app_id="rizidi"] floating disable'
            elif [[ $1 == xwayland ]]; then
                start_sway --xwayland
            else
                start_sway
            fi
            if [[ $1 == xwayland ]]; then show_game SDL_VIDEODRIVER=x11 DISPLAY="$X_DISPLAY"; else show_game; fi
            window="${WINDOW_WIDTH}x${WINDOW_HEIGHT},${WINDOW_TYPE/floating_con/floating}"
            window=${window/,con/,tiled}
            sleep "$settle"
            server_pids=("$SWAY_PID")
            if [[ $1 == xwayland ]]; then
                server_pids+=("$(xwayland_pid)")
                [[ -n ${server_pids[1]} ]] || fail "no XWayland server runs on $X_DISPLAY"
            fi
            ;;
        xvfb)
            xvfb_start "${OUTPUT_WIDTH}x${OUTPUT_HEIGHT}x24" "$WORK/xvfb.log" 2>"$WORK/xvfb.err" ||
                fail "$(cat "$WORK/xvfb.err")"
            xvfb_pid=$XVFB_PID
            local deadline=$(($(now_ms) + 15000)) number=${XVFB_DISPLAY#:} id=
            start_game SDL_VIDEODRIVER=x11 DISPLAY=":$number"
            until id=$(DISPLAY=":$number" xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n1) &&
                [[ -n $id ]]; do
                process_alive "$GAME_PID" || fail "the game ended before its window showed"
                (($(now_ms) < deadline)) || fail "no window of the game showed within 15 s"
                sleep 0.02
            done
            window=$(DISPLAY=":$number" xwininfo -id "$id" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 }
                END { print w "x" h ",fixed" }')
            sleep "$settle"
            server_pids=("$xvfb_pid")
            ;;
    esac
    process_alive "$GAME_PID" || fail "the game ended early: $(cat "$WORK/game.err")"
    read -r game_share server_share < <(share "$GAME_PID" "${server_pids[@]}")
    end_process "$GAME_PID" TERM
    GAME_PID=
    if [[ $1 == xvfb ]]; then
        stop_xvfb
    else
        stop_sway TERM
        wait_xwayland_end
    fi
}

cases=(floating tiled xwayland xvfb)
declare -A game_total server_total
printf "%-7s %-10s %-20s %14s %16s\n" round case window "game % core" "server % core"
for round in $(seq "$rounds"); do
    for name in "${cases[@]}"; do
        measure "$name"
        printf "%-7s %-10s %-20s %14s %16s\n" "$round" "$name" "$window" "$game_share" "$server_share"
        game_total[$name]=$(awk -v a="${game_total[$name]:-0}" -v b="$game_share" 'BEGIN { print a + b }')
        server_total[$name]=$(awk -v a="${server_total[$name]:-0}" -v b="$server_share" 'BEGIN { print a + b }')
    done
done
for name in "${cases[@]}"; do
    awk -v c="$name" -v g="${game_total[$name]}" -v s="${server_total[$name]}" -v n="$rounds" \
        'BEGIN { printf "%-7s %-10s %-20s %14.1f %16.1f\n", "mean", c, "", g / n, s / n }'
done
