#!/usr/bin/env bash
# A compositor told to tile the window anyway resizes it as soon as it shows,
# and SDL makes the window's surface anew: the frames are still whole, the
# headless frame off the lane lines at the drawing area's top-left, and they
# keep coming; Escape still ends the game with status 0.
source "$(dirname "$0")/../harness/window.sh"

headless_frame "$WORK/expected.ppm" 4000

start_display 1280x1024 tiled
show_game
[[ $(window_kind) == tiled ]] || fail "the compositor did not tile the window as told: it is $(window_kind)"
read -r _ _ width height <<<"$(window_geometry)"
((width > WINDOW_WIDTH && height > WINDOW_HEIGHT)) ||
    fail "the tiled window's drawing area is $width x $height, not larger than the frame"
((DOT_X == DOT_START_X && DOT_Y == DOT_START_Y)) || fail "the dot is at ($DOT_X, $DOT_Y), not ($DOT_START_X, $DOT_START_Y)"
"$FRAME_CHECK" same-off-lanes "$WORK/frame.ppm" "$WORK/expected.ppm" ||
    fail "the first frame in the tiled window is not the headless one"
cp "$WORK/frame.ppm" "$WORK/later.ppm"
wait_new_frame "$WORK/later.ppm"
"$FRAME_CHECK" same-off-lanes "$WORK/later.ppm" "$WORK/expected.ppm" ||
    fail "a later frame in the tiled window is not the headless one off the lane lines"

press_escape_and_expect_exit
echo "tiled at $width x $height, the window showed whole frames at its top-left; Escape ended the game with 0"
