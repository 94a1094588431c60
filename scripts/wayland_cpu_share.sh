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
settle=1 # seconds after the window shows, to leave the start-up out

fail() {
    echo "wayland_cpu_share: $*" >&2
    exit 1
}
for tool in Xvfb Xwayland xwininfo xdotool; do
    command -v "$tool" >/dev/null || fail "'$tool' is not installed (scripts/setup.sh --test --wayland)"
done
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target rizidi >/dev/null
source tests/harness/sway.sh
source tests/harness/xvfb.sh
source tests/harness/figures.sh
if missing=$(sway_tools_missing); then fail "'$missing' is not installed (scripts/setup.sh --wayland)"; fi

output=1280x1024
work=$(mktemp -d)
game_pid= xvfb_pid=
# end PID SIGNAL: one of our own processes ended, if it runs, and reaped.
end() {
    [[ -n $1 ]] || return 0
    kill "-$2" "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
cleanup() {
    local xwayland
    end "$game_pid" KILL
    xwayland=$(xwayland_pid)
    end "$SWAY_PID" TERM
    [[ -z $xwayland ]] || kill -TERM "$xwayland" 2>/dev/null || true
    end "$xvfb_pid" TERM
    rm -rf "$work"
    [[ $SWAY_WORK == "$work" ]] || rm -rf "$SWAY_WORK"
}
trap cleanup EXIT
sway_scratch "$work" || exit 1
# The game runs as sway's user, from a copy that user can read.
game=$SWAY_WORK/rizidi
cp build/rizidi "$game"
chmod 755 "$game"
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

# sway_window: the game's window in sway's tree, "WIDTHxHEIGHT,floating" or
# ",tiled", once it is shown; false before.
sway_window() {
    local shown
    shown=$(as_user swaymsg -t get_tree | jq -r --argjson pid "$game_pid" 'first(.. | objects | select(.pid? == $pid)
        | select(.visible) | "\(.window_rect.width)x\(.window_rect.height),\(.type)")') && [[ -n $shown ]] || return 1
    window=${shown/,floating_con/,floating}
    window=${window/,con/,tiled}
}

# x_window: the game's window under Xvfb, "WIDTHxHEIGHT,fixed", once shown.
x_window() {
    local id
    id=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n1) && [[ -n $id ]] || return 1
    window=$(xwininfo -id "$id" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w "x" h ",fixed" }')
}

# measure CASE: one run of the game; sets window (its drawing area's size
# and state), game_share and server_share.
measure() {
    local server_pids driver=(SDL_VIDEODRIVER=wayland)
    case $1 in
        floating) start_sway "$output" || fail "no sway" ;;
        tiled) start_sway "$output" 'for_window [app_id="rizidi"] floating disable' || fail "no sway" ;;
        xwayland)
            start_sway "$output" --xwayland || fail "no sway with XWayland"
            driver=(SDL_VIDEODRIVER=x11 DISPLAY="$X_DISPLAY")
            ;;
        xvfb)
            xvfb_start "${output}x24" "$work/xvfb.log" || exit 1
            xvfb_pid=$XVFB_PID
            ;;
    esac
    if [[ $1 == xvfb ]]; then
        DISPLAY=$XVFB_DISPLAY SDL_VIDEODRIVER=x11 build/rizidi >"$work/game.log" 2>&1 &
        game_pid=$!
        DISPLAY=$XVFB_DISPLAY wait_until 15 "the game's window under Xvfb" x_window || fail "$(cat "$work/game.log")"
        server_pids=("$xvfb_pid")
    else
        user_env
        "${USER_ENV[@]}" "${driver[@]}" "$game" >"$work/game.log" 2>&1 &
        game_pid=$!
        wait_until 15 "the game's window on sway ($1)" sway_window || fail "$(cat "$work/game.log")"
        server_pids=("$SWAY_PID")
        if [[ $1 == xwayland ]]; then
            server_pids+=("$(xwayland_pid)")
            [[ -n ${server_pids[1]} ]] || fail "no XWayland server runs on $X_DISPLAY"
        fi
    fi
    sleep "$settle"
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended early: $(cat "$work/game.log")"
    read -r game_share server_share < <(share "$game_pid" "${server_pids[@]}")
    end "$game_pid" TERM
    game_pid=
    if [[ $1 == xvfb ]]; then
        end "$xvfb_pid" TERM
        xvfb_pid=
    else
        stop_sway TERM
        [[ -z $X_DISPLAY ]] || wait_xwayland_end || exit 1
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
