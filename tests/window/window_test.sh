#!/usr/bin/env bash
# The window: its exact title, an 800 x 600 drawing area that cannot be
# resized (fixed size hints on X, floating on a tiling compositor), centred on
# the screen where its client may place it, with the focus where the
# compositor tells.
source "$(dirname "$0")/../harness/window.sh"

# An odd screen, so that the centre is nowhere near a default position.
start_display 1366x768
start_game
wait_window

title='Find the Rizidi in San Francisco to meet the Duvezeziz Community!'
deadline=$(($(now_ms) + 5000))
if can title "the window's title"; then
    until [[ $(window_title) == "$title" ]]; do
        (($(now_ms) < deadline)) || fail "the window's title is '$(window_title)', not '$title'"
        sleep 0.02
    done
fi
if can title_properties "the title's X properties"; then
    for property in WM_NAME _NET_WM_NAME; do
        shown=$(title_properties | grep "^$property")
        [[ $shown == "$property"*" = \"$title\"" ]] || fail "$property is $shown"
    done
fi

read -r _ _ width height <<<"$(window_geometry)"
((width == WINDOW_WIDTH && height == WINDOW_HEIGHT)) || fail "the drawing area is $width x $height, not 800 x 600"

if can size_hints "the fixed size hints"; then
    hints=$(size_hints)
    grep -q 'minimum size: 800 by 600$' <<<"$hints" || fail "the window's minimum size is not 800 x 600: $hints"
    grep -q 'maximum size: 800 by 600$' <<<"$hints" || fail "the window's maximum size is not 800 x 600: $hints"
fi
if can window_kind "floating on a tiling compositor"; then
    [[ $(window_kind) == floating ]] || fail "the compositor did not float the window: it is $(window_kind)"
fi
if can window_focused "the focus given at the start"; then
    window_focused || fail "the window does not have the focus"
fi

centred_now() { [[ $(window_geometry) == "$centre_x $centre_y "* ]]; }
centre_x=$(((SCREEN_WIDTH - WINDOW_WIDTH) / 2))
centre_y=$(((SCREEN_HEIGHT - WINDOW_HEIGHT) / 2))
if can place "the window centred"; then
    # Where the window manager frames the window only after it shows, the
    # game centres the picture once it is told the frame.
    if [[ -n ${WINDOW_PLACED_LATE:-} ]]; then
        wait_until 10 "the window centred, $WINDOW_PLACED_LATE" centred_now || true
        read -r WINDOW_X WINDOW_Y _ _ <<<"$(window_geometry)"
    fi
    ((WINDOW_X == centre_x && WINDOW_Y == centre_y)) ||
        fail "the window is at ($WINDOW_X, $WINDOW_Y), not centred at ($centre_x, $centre_y) on the $SCREEN_WIDTH x $SCREEN_HEIGHT screen"
fi

wait_frame
point_at_window
press_escape_and_expect_exit
echo "title, 800 x 600 fixed size and centred position ($WINDOW_X, $WINDOW_Y) as expected"
