#!/usr/bin/env bash
# The display server going away while the game runs, ended politely or
# killed: the X server, the Wayland compositor, or the compositor with the
# XWayland server the game is on. The game ends within a second with status 1
# and one line of its own on the standard error stream (not Xlib's), and
# nothing else anywhere.
source "$(dirname "$0")/../harness/window.sh"

# how the game reaches the display | the signal that ends the server
cases=("natively|TERM" "natively|KILL" "through XWayland|TERM")
for entry in "${cases[@]}"; do
    IFS='|' read -r how signal <<<"$entry"
    options=()
    if [[ $how == "through XWayland" ]]; then
        can xwayland "the game under XWayland, its compositor ended by SIG$signal" || continue
        options=(xwayland)
    fi
    start_display 1280x1024 "${options[@]}"
    show_game
    # A write to the lost connection must fail, not end the game by SIGPIPE
    # (13, bit 12 of the ignored signals' mask) before it can say why.
    ignored=$(sed -n 's/^SigIgn:[[:space:]]*//p' "/proc/$GAME_PID/status")
    (((16#$ignored >> 12) & 1)) || fail "the game does not ignore SIGPIPE (ignored signals: $ignored)"
    signalled=$(now_ms)
    lose_display "$signal"
    wait_game_end 1000
    expect_quiet_end 1 "$LOST_LINE"
    stop_display
    echo "the display server, reached $how, ended by SIG$signal: the game ended with status 1 and its line" \
        "$((GAME_END_MS - signalled)) ms later"
done
