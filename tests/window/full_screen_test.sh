#!/usr/bin/env bash
# Full screen under a window manager (openbox unless RIZIDI_WINDOW_MANAGER
# names another): each switch key (F11, Alt with either Enter) makes the
# window cover the screen, where the picture fills the largest 4:3, centred
# on black, and is the headless frame off the lane lines, sampled at the
# centre of each picture pixel (each pixel a k x k block at a whole factor k);
# the arrows steer there; the same key brings back the 800 x 600 window where
# it was, with its fixed size hints; Escape in full screen ends the game with
# status 0 and leaves the screen as it was.
source "$(dirname "$0")/lib.sh"
: "${RIZIDI_WINDOW_MANAGER:=openbox --sm-disable}"
export RIZIDI_WINDOW_MANAGER

"$REPLAY" --passes 4000 --frame "$WORK/expected.ppm" || fail "rizidi-replay failed"

# window_geometry: "X Y WIDTH HEIGHT" of the game's window on the screen.
window_geometry() {
    xwininfo -id "$WINDOW" | sed -n 's/^ *Absolute upper-left X: *//p; s/^ *Absolute upper-left Y: *//p;
        s/^ *Width: *//p; s/^ *Height: *//p' | paste -sd' '
}

# wait_geometry GEOMETRY WHAT: the window takes GEOMETRY within 10 s.
wait_geometry() {
    local deadline=$(($(now_ms) + 10000))
    until [[ $(window_geometry) == "$1" ]]; do
        process_alive "$GAME_PID" || fail "the game ended $2"
        (($(now_ms) < deadline)) || fail "$2 the window is at $(window_geometry), not $1"
        sleep 0.02
    done
}

# sample_screen FILE: the screen captured and the picture in it sampled into
# FILE, an 800 x 600 frame; fails when the screen around the picture is not
# black or, at a whole factor, a picture pixel is not a whole block.
sample_screen() {
    import -window root -depth 8 "ppm:$WORK/screen.ppm" 2>"$WORK/import.err" ||
        fail "cannot capture the screen: $(cat "$WORK/import.err")"
    "$FRAME_CHECK" sample "$WORK/screen.ppm" "$PICTURE_X" "$PICTURE_Y" "$PICTURE_WIDTH" "$PICTURE_HEIGHT" "$1"
}

# wait_picture: the screen shows the idle run's frame, off the lane lines,
# within 10 s (the frame before the switch may still show for a moment).
wait_picture() {
    local deadline=$(($(now_ms) + 10000))
    until sample_screen "$WORK/sampled.ppm" >"$WORK/check.log" 2>&1 &&
        "$FRAME_CHECK" same-off-lanes "$WORK/sampled.ppm" "$WORK/expected.ppm" >>"$WORK/check.log" 2>&1; do
        process_alive "$GAME_PID" || fail "the game ended in full screen"
        (($(now_ms) < deadline)) || fail "in full screen the picture is not the headless frame: $(cat "$WORK/check.log")"
        sleep 0.05
    done
}

# screen | switch key | the picture's rectangle by the rule: the largest 4:3, centred
cases=(
    "1920x1080|F11|240 0 1440 1080"
    "1600x1200|alt+Return|0 0 1600 1200"
    "1366x768|alt+KP_Enter|171 0 1024 768"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r screen key picture <<<"$entry"
    read -r PICTURE_X PICTURE_Y PICTURE_WIDTH PICTURE_HEIGHT <<<"$picture"
    start_xvfb "$screen"
    root_before=$(xwininfo -root | grep -E '^ *(Width|Height|Depth):')
    show_game
    windowed=$(window_geometry)
    hints=$(xprop -id "$WINDOW" WM_NORMAL_HINTS)

    xdotool key "$key"
    wait_geometry "0 0 $SCREEN_WIDTH $SCREEN_HEIGHT" "after $key:"
    wait_picture
    echo "$screen, $key: full screen, the picture the headless frame at $PICTURE_WIDTH x $PICTURE_HEIGHT from ($PICTURE_X, $PICTURE_Y)"

    xdotool keydown Right
    deadline=$(($(now_ms) + 10000))
    for ((;;)); do
        sample_screen "$WORK/sampled.ppm" || fail "the picture is not whole while steering"
        locate "$WORK/sampled.ppm"
        ((DOT_Y == DOT_START_Y)) || fail "Right moved the dot to ($DOT_X, $DOT_Y)"
        ((DOT_X >= DOT_START_X + 10)) && break
        (($(now_ms) < deadline)) || fail "Right did not move the dot in full screen"
        sleep 0.02
    done
    xdotool keyup Right
    echo "Right held in full screen moved the dot to $DOT_X"

    xdotool key "$key"
    wait_geometry "$windowed" "after $key again:"
    [[ $(xprop -id "$WINDOW" WM_NORMAL_HINTS) == "$hints" ]] ||
        fail "the window's size hints are now $(xprop -id "$WINDOW" WM_NORMAL_HINTS), not $hints"
    grep -q 'maximum size: 800 by 600$' <<<"$hints" || fail "the window's maximum size is not 800 x 600: $hints"
    capture "$WORK/frame.ppm"
    wait_new_frame "$WORK/frame.ppm"
    locate "$WORK/frame.ppm"
    ((DOT_X >= DOT_START_X + 10 && BLOCKS_X == BLOCKS_START_X && BLOCKS_Y == BLOCKS_START_Y)) ||
        fail "back in the window the dot is at ($DOT_X, $DOT_Y), the outlines at ($BLOCKS_X, $BLOCKS_Y)"
    echo "$key again: the window back at $windowed with its size hints, the walk kept"

    xdotool key "$key"
    wait_geometry "0 0 $SCREEN_WIDTH $SCREEN_HEIGHT" "after $key a third time:"
    press_escape_and_expect_exit
    [[ $(xwininfo -root | grep -E '^ *(Width|Height|Depth):') == "$root_before" ]] ||
        fail "the screen is not as it was after Escape in full screen"
    echo "Escape in full screen ended the game with status 0 in $ESCAPE_TO_END_MS ms"
    stop_xvfb
done
