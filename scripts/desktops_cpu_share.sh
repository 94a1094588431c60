#!/usr/bin/env bash
# Measures the game's own CPU share on each headless desktop of
# scripts/ci_desktops.sh (mutter, KWin, Weston), through Xwayland and
# natively, with the compositor's (and its Xwayland's) beside it: user and
# system time from /proc/PID/stat over CPU_SHARE_SECONDS (default 10) of wall
# time, once the first frame shows, nothing else talking to the compositor
# (mutter's screen cast ended, no key helper). Weston runs in an X server of
# its own, through its X11 backend (its seat that server's keyboard): the
# compositor's share counts that X server too, which shows Weston's output.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${CPU_SHARE_SECONDS:-10}
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target rizidi rizidi-replay frame_check window_request screen_dot kwin_keys >/dev/null
source tests/harness/figures.sh
clock_ticks=$(getconf CLK_TCK)
printf "%-8s %-9s %12s %18s\n" desktop way "game % core" "compositor % core"
for desktop in mutter kwin weston; do
    for way in xwayland native; do
        bash -c '
            set -euo pipefail
            DESKTOP=$1 WAY=$2 seconds=$3 hz=$4
            GAME=build/rizidi REPLAY=build/rizidi-replay FRAME_CHECK=build/tests/window/frame_check
            WINDOW_REQUEST=build/tests/window/window_request SCREEN_DOT=build/tests/desktops/screen_dot
            KWIN_KEYS=build/tests/desktops/kwin_keys
            source tests/desktops/lib.sh
            source tests/harness/$DESKTOP.sh
            if [[ $WAY == native ]]; then source tests/desktops/native_$DESKTOP.sh; else source tests/desktops/xwayland.sh; fi
            source tests/harness/figures.sh
            WORK=$(mktemp -d "${TMPDIR:-/tmp}/rizidi-desktop-cpu.XXXXXX")
            trap "game_cleanup; way_end; ${DESKTOP}_stop TERM; rm -rf \"\$WORK\"" EXIT
            headless_frame "$WORK/expected.ppm" 4000
            locate "$WORK/expected.ppm"
            START_DOT_X=$DOT_X START_DOT_Y=$DOT_Y
            "${DESKTOP}_start" "$WORK" "$SCREEN_WIDTH" "$SCREEN_HEIGHT" >/dev/null
            way_begin
            show_game >/dev/null
            # mutter casting its screen costs it more: the cast, which found the window, ends first.
            way_end
            servers=("$COMPOSITOR_PID")
            xw=$(compositor_xwayland_pid)
            [[ -n $xw ]] && servers+=("$xw")
            [[ -n ${SEAT_DISPLAY:-} ]] && servers+=("${COMPOSITOR_HELPERS[@]}")
            g0=$(cpu_ticks "$GAME_PID") s0=$(cpu_ticks "${servers[@]}") t0=$(date +%s.%N)
            sleep "$seconds"
            g1=$(cpu_ticks "$GAME_PID") s1=$(cpu_ticks "${servers[@]}") t1=$(date +%s.%N)
            awk -v d="$DESKTOP" -v w="$WAY" -v g=$((g1 - g0)) -v s=$((s1 - s0)) -v hz="$hz" -v a="$t0" -v b="$t1" \
                "BEGIN { printf \"%-8s %-9s %12.1f %18.1f\n\", d, w, 100 * g / hz / (b - a), 100 * s / hz / (b - a) }"
        ' _ "$desktop" "$way" "$seconds" "$clock_ticks"
    done
done
