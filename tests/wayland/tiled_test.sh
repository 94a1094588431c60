#!/usr/bin/env bash
# A compositor told to tile the window anyway resizes it as soon as it shows,
# and SDL makes the window's surface anew: the frames are still whole, the
# headless frame off the lane lines at the drawing area's top-left, and they
# keep coming; Escape still ends the game with status 0.
source "$(dirname "$0")/lib.sh"

headless_frame "$WORK/expected.ppm" 4000
locate "$WORK/expected.ppm"
start_dot_x=$DOT_X start_dot_y=$DOT_Y

start_sway 'for_window [app_id="rizidi"] floating disable'
show_game
[[ $WINDOW_TYPE == con ]] || fail "sway did not tile the window as told: it is a '$WINDOW_TYPE'"
((WINDOW_WIDTH > FRAME_WIDTH && WINDOW_HEIGHT > FRAME_HEIGHT)) ||
    fail "the tiled window's drawing area is $WINDOW_WIDTH x $WINDOW_HEIGHT, not larger than the frame"
((DOT_X == start_dot_x && DOT_Y == start_dot_y)) || fail "the dot is at ($DOT_X, $DOT_Y), not ($start_dot_x, $start_dot_y)"
"$FRAME_CHECK" same-off-lanes "$WORK/frame.ppm" "$WORK/expected.ppm" ||
    fail "the first frame in the tiled window is not the headless one"
deadline=$(($(now_ms) + 5000))
capture "$WORK/later.ppm"
while cmp -s "$WORK/frame.ppm" "$WORK/later.ppm"; do
    (($(now_ms) < deadline)) || fail "the tiled window showed no new frame in 5 s"
    capture "$WORK/later.ppm"
done
"$FRAME_CHECK" same-off-lanes "$WORK/later.ppm" "$WORK/expected.ppm" ||
    fail "a later frame in the tiled window is not the headless one off the lane lines"

type_keys -k Escape
wait_game_end 1000
expect_quiet_end 0 ""
echo "tiled at $WINDOW_WIDTH x $WINDOW_HEIGHT, the window showed whole frames at its top-left; Escape ended the game with 0"
