#!/usr/bin/env bash
# The compositor going away while the game runs, ended politely or killed, on
# native Wayland and under XWayland (where the X server goes with it): the
# game ends within a second with status 1 and one line on its standard error
# stream, and nothing else anywhere.
source "$(dirname "$0")/lib.sh"

lost_line=$'rizidi: the display connection was lost\n'
cases=(
    "native Wayland, sway ended|TERM|wayland"
    "native Wayland, sway killed|KILL|wayland"
    "XWayland, sway ended|TERM|x11"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name signal driver <<<"$entry"
    if [[ $driver == x11 ]]; then
        command -v Xwayland >/dev/null || fail "this test needs 'Xwayland' (scripts/setup.sh --wayland installs it)"
        start_sway --xwayland
        show_game SDL_VIDEODRIVER=x11 DISPLAY="$X_DISPLAY"
    else
        start_sway
        show_game
    fi
    signalled=$(now_ms)
    stop_sway "$signal"
    wait_game_end 1000
    expect_quiet_end 1 "$lost_line"
    wait_xwayland_end
    echo "$name: the game ended with status 1 and its line $((GAME_END_MS - SWAY_END_MS)) ms after sway was gone," \
        "$((GAME_END_MS - signalled)) ms after the signal"
done
