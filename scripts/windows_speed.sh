#!/usr/bin/env bash
# Measures the Windows build under Wine against the Linux build, in
# alternating rounds on this machine:
#   the replay: rizidi-replay.exe --passes 24000 under Wine beside the Linux
#   rizidi-replay, wall time of the whole process, and Wine's start alone
#   (--passes 0) beside it;
#   the CPU share of the game in a window, rizidi.exe under Wine beside the
#   Linux rizidi, both under one private Xvfb with openbox, as
#   scripts/cpu_share.sh measures it (user and system time over wall time),
#   the game's process alone and with Wine's own processes (its server and
#   the desktop process), which do part of a Windows program's work.
#   bash scripts/windows_speed.sh [ZIP] [LINUX_BUILD_DIR]
# Defaults: the zip in build-windows/, build/. WINDOWS_SPEED_ROUNDS (default
# 5) and CPU_SHARE_SECONDS (default 5) set the length.
set -euo pipefail
cd "$(dirname "$0")/.."
zip=${1:-$(echo build-windows/rizidi-*-win64.zip)}
linux_build=${2:-build}
rounds=${WINDOWS_SPEED_ROUNDS:-5}
seconds=${CPU_SHARE_SECONDS:-5}
settle=2 # seconds after the start, to leave Wine's start and the warm-up out
[[ -f $zip ]] || { echo "windows_speed: no zip '$zip' (run scripts/windows.sh)" >&2; exit 1; }
[[ -x $linux_build/rizidi && -x $linux_build/rizidi-replay ]] ||
    { echo "windows_speed: no Linux build in '$linux_build'" >&2; exit 1; }
[[ -x $linux_build/tests/window/window_request ]] ||
    { echo "windows_speed: no window tests' tools in '$linux_build' (a build with tests)" >&2; exit 1; }
source tests/harness/wine.sh
source tests/harness/figures.sh
source tests/harness/window_manager.sh

end_helpers() {
    wine_end_prefix "$work/prefix"
    window_manager_stop
}
xvfb_screen=1280x1024x24
source tests/harness/private_xvfb.sh

unzip -q "$zip" -d "$work/zip"
programs=$(echo "$work"/zip/*/)
wine_boot_prefix "$work/prefix"
export WINEPREFIX=$work/prefix

window_manager_start "openbox --sm-disable" "$work/openbox.log" "$linux_build/tests/window/window_request" ||
    { echo "windows_speed: no window manager, so nothing measured" >&2; exit 1; }
# One Wine server for every round, so that none pays for its start.
wineserver -p

now() { date +%s.%N; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# wall COMMAND...: the seconds it took.
wall() {
    local start
    start=$(now)
    "$@" >/dev/null
    awk -v s="$start" -v e="$(now)" 'BEGIN { printf "%.4f", e - s }'
}

echo "replay, --passes 24000, wall time in seconds:"
printf "%-6s %10s %10s %12s %8s\n" round linux wine "wine start" ratio
: >"$work/linux" && : >"$work/wine" && : >"$work/start"
for round in $(seq "$rounds"); do
    linux=$(wall "$linux_build/rizidi-replay" --passes 24000)
    windows=$(wall wine "$programs/rizidi-replay.exe" --passes 24000)
    start=$(wall wine "$programs/rizidi-replay.exe" --passes 0)
    echo "$linux" >>"$work/linux" && echo "$windows" >>"$work/wine" && echo "$start" >>"$work/start"
    printf "%-6s %10s %10s %12s %8s\n" "$round" "$linux" "$windows" "$start" "$(ratio "$windows" "$linux")"
done
linux=$(median <"$work/linux") windows=$(median <"$work/wine") start=$(median <"$work/start")
printf "%-6s %10s %10s %12s %8s   (less Wine's start: %s)\n" median "$linux" "$windows" "$start" \
    "$(ratio "$windows" "$linux")" "$(ratio "$(awk -v w="$windows" -v s="$start" 'BEGIN { print w - s }')" "$linux")"

clock_ticks=$(getconf CLK_TCK)
# Wine's own processes of this prefix: its server and the desktop process.
wine_helpers() {
    local pid
    for pid in $(pgrep -x 'wineserver|wineserver64|explorer.exe' || true); do
        if tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "WINEPREFIX=$WINEPREFIX"; then echo "$pid"; fi
    done
}

# measure COMMAND...: sets GAME_SHARE and ALL_SHARE, the per cent of one core
# that the game, and the game with Wine's processes, used.
measure() {
    "$@" >"$work/program.log" 2>&1 &
    program_pid=$!
    sleep "$settle"
    kill -0 "$program_pid" 2>/dev/null || { echo "windows_speed: $* ended early:" >&2; cat "$work/program.log" >&2; exit 1; }
    local helpers start_game start_all start_time end_game end_all end_time
    mapfile -t helpers < <(wine_helpers | sort -u)
    start_game=$(cpu_ticks "$program_pid") start_all=$(cpu_ticks "$program_pid" "${helpers[@]}") start_time=$(now)
    sleep "$seconds"
    end_game=$(cpu_ticks "$program_pid") end_all=$(cpu_ticks "$program_pid" "${helpers[@]}") end_time=$(now)
    kill -KILL "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=
    read -r GAME_SHARE ALL_SHARE < <(awk -v g="$((end_game - start_game))" -v a="$((end_all - start_all))" \
        -v hz="$clock_ticks" -v s="$start_time" -v e="$end_time" \
        'BEGIN { printf "%.2f %.2f\n", 100 * g / hz / (e - s), 100 * a / hz / (e - s) }')
}

echo
echo "CPU share in a window, per cent of one core:"
printf "%-6s %10s %10s %16s %8s\n" round linux wine "wine with helpers" ratio
: >"$work/linux" && : >"$work/wine" && : >"$work/all"
for round in $(seq "$rounds"); do
    measure "$linux_build/rizidi"
    linux=$GAME_SHARE
    measure wine "$programs/rizidi.exe"
    windows=$GAME_SHARE all=$ALL_SHARE
    echo "$linux" >>"$work/linux" && echo "$windows" >>"$work/wine" && echo "$all" >>"$work/all"
    printf "%-6s %10s %10s %16s %8s\n" "$round" "$linux" "$windows" "$all" "$(ratio "$windows" "$linux")"
done
linux=$(median <"$work/linux") windows=$(median <"$work/wine") all=$(median <"$work/all")
printf "%-6s %10s %10s %16s %8s   (with Wine's processes: %s)\n" median "$linux" "$windows" "$all" \
    "$(ratio "$windows" "$linux")" "$(ratio "$all" "$linux")"
