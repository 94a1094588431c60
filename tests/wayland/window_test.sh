#!/usr/bin/env bash
# The game on a tiling Wayland compositor: sway floats its window at exactly
# 800 x 600, centred, with the focus; the first frame is the headless frame
# off the lane lines; holding Right walks the dot to the dead zone's edge and
# then moves the camera, and releasing it stops both; a close request from
# sway leaves the game running; Escape ends it with status 0 and nothing
# written anywhere.
source "$(dirname "$0")/lib.sh"

headless_frame "$WORK/expected.ppm" 4000
locate "$WORK/expected.ppm"
start_dot_x=$DOT_X start_dot_y=$DOT_Y start_blocks_x=$BLOCKS_X start_blocks_y=$BLOCKS_Y
# Right held from the first frame on, long after the dot reached the dead
# zone: where it stops.
headless_frame "$WORK/right.ppm" 4400 "4000 R"
locate "$WORK/right.ppm"
right_limit=$DOT_X
((right_limit > start_dot_x)) || fail "the replay's dot did not move right"

start_sway
show_game
[[ $WINDOW_TYPE == floating_con ]] || fail "sway did not float the window: it is a '$WINDOW_TYPE'"
((WINDOW_WIDTH == FRAME_WIDTH && WINDOW_HEIGHT == FRAME_HEIGHT)) ||
    fail "the window's drawing area is $WINDOW_WIDTH x $WINDOW_HEIGHT, not $FRAME_WIDTH x $FRAME_HEIGHT"
centre_x=$(((OUTPUT_WIDTH - FRAME_WIDTH) / 2)) centre_y=$(((OUTPUT_HEIGHT - FRAME_HEIGHT) / 2))
((WINDOW_X == centre_x && WINDOW_Y == centre_y)) ||
    fail "the drawing area is at ($WINDOW_X, $WINDOW_Y), not centred at ($centre_x, $centre_y)"
window_info | jq -e '.focused' >/dev/null || fail "the window does not have the focus"
echo "sway floats the window at $WINDOW_WIDTH x $WINDOW_HEIGHT, its drawing area at ($WINDOW_X, $WINDOW_Y)"

((DOT_X == start_dot_x && DOT_Y == start_dot_y)) || fail "the dot is at ($DOT_X, $DOT_Y), not ($start_dot_x, $start_dot_y)"
((BLOCKS_X == start_blocks_x && BLOCKS_Y == start_blocks_y)) ||
    fail "the block outlines start at ($BLOCKS_X, $BLOCKS_Y), not ($start_blocks_x, $start_blocks_y)"
"$FRAME_CHECK" same-off-lanes "$WORK/frame.ppm" "$WORK/expected.ppm" ||
    fail "the first frame in the window is not the headless one"
deadline=$(($(now_ms) + 5000))
capture "$WORK/later.ppm"
while cmp -s "$WORK/frame.ppm" "$WORK/later.ppm"; do
    (($(now_ms) < deadline)) || fail "the cars did not move in 5 s"
    capture "$WORK/later.ppm"
done
"$FRAME_CHECK" same-off-lanes "$WORK/later.ppm" "$WORK/expected.ppm" ||
    fail "a later frame of the idle run is not the headless one off the lane lines"

hold_key Right
deadline=$(($(now_ms) + 15000))
last_x=$DOT_X last_blocks=$BLOCKS_X seen_between=0 camera_moves=0
until ((camera_moves >= 3)); do
    (($(now_ms) < deadline)) || fail "holding Right: after 15 s the dot is at $last_x with $camera_moves camera moves seen"
    capture "$WORK/frame.ppm"
    locate "$WORK/frame.ppm"
    [[ $DOT_X != none ]] || fail "holding Right: the dot disappeared"
    ((DOT_Y == start_dot_y && BLOCKS_Y == start_blocks_y)) || fail "holding Right: the view moved vertically"
    ((DOT_X >= last_x && DOT_X <= right_limit)) || fail "holding Right: the dot went from $last_x to $DOT_X"
    if ((DOT_X < right_limit)); then
        ((BLOCKS_X == start_blocks_x)) || fail "holding Right: the camera moved before the dot reached $right_limit"
        ((DOT_X > start_dot_x)) && seen_between=$((seen_between + 1))
    elif ((last_x == right_limit && BLOCKS_X != last_blocks)); then
        camera_moves=$((camera_moves + 1))
    fi
    last_x=$DOT_X last_blocks=$BLOCKS_X
done
((seen_between > 0)) || fail "holding Right: no capture showed the dot on its way to $right_limit"
release_key Right
deadline=$(($(now_ms) + 5000))
capture "$WORK/frame.ppm"
locate "$WORK/frame.ppm"
for ((still = 0; still < 3;)); do
    (($(now_ms) < deadline)) || fail "the camera kept moving after Right was released"
    sleep 0.1
    previous=$BLOCKS_X
    capture "$WORK/frame.ppm"
    locate "$WORK/frame.ppm"
    ((DOT_X == right_limit)) || fail "the dot left the edge of the dead zone after the release: $DOT_X"
    if ((BLOCKS_X == previous)); then still=$((still + 1)); else still=0; fi
done
echo "holding Right walked the dot from $start_dot_x to $right_limit and moved the camera; releasing it stopped both"

as_user swaymsg "[pid=$GAME_PID] kill" >/dev/null || fail "swaymsg could not ask the window to close"
capture "$WORK/before.ppm"
expect_game_kept "a close request"

type_keys -k Escape
sent=$(now_ms)
wait_game_end 1000
expect_quiet_end 0 ""
echo "a close request left the game running; Escape then ended it with status 0 in $((GAME_END_MS - sent)) ms"
