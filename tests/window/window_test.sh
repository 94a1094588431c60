#!/usr/bin/env bash
# The window: its exact title, an 800 x 600 drawing area that cannot be
# resized, centred on the screen.
source "$(dirname "$0")/lib.sh"

# An odd screen, so that the centre is nowhere near a default position.
start_xvfb 1366x768
start_game
wait_window

title='Find the Rizidi in San Francisco to meet the Duvezeziz Community!'
deadline=$(($(now_ms) + 5000))
until [[ $(xdotool getwindowname "$WINDOW") == "$title" ]]; do
    (($(now_ms) < deadline)) || fail "the window's title is '$(xdotool getwindowname "$WINDOW")', not '$title'"
    sleep 0.02
done
for property in WM_NAME _NET_WM_NAME; do
    shown=$(xprop -id "$WINDOW" "$property")
    [[ $shown == "$property"*" = \"$title\"" ]] || fail "$property is $shown"
done

info=$(xwininfo -id "$WINDOW")
width=$(sed -n 's/^ *Width: *//p' <<<"$info")
height=$(sed -n 's/^ *Height: *//p' <<<"$info")
((width == WINDOW_WIDTH && height == WINDOW_HEIGHT)) || fail "the drawing area is $width x $height, not 800 x 600"

hints=$(xprop -id "$WINDOW" WM_NORMAL_HINTS)
grep -q 'minimum size: 800 by 600$' <<<"$hints" || fail "the window's minimum size is not 800 x 600: $hints"
grep -q 'maximum size: 800 by 600$' <<<"$hints" || fail "the window's maximum size is not 800 x 600: $hints"

centre_x=$(((SCREEN_WIDTH - WINDOW_WIDTH) / 2))
centre_y=$(((SCREEN_HEIGHT - WINDOW_HEIGHT) / 2))
((WINDOW_X == centre_x && WINDOW_Y == centre_y)) ||
    fail "the window is at ($WINDOW_X, $WINDOW_Y), not centred at ($centre_x, $centre_y) on the $SCREEN_WIDTH x $SCREEN_HEIGHT screen"

wait_frame
point_at_window
press_escape_and_expect_exit
echo "title, 800 x 600 fixed size and centred position ($WINDOW_X, $WINDOW_Y) as expected"
