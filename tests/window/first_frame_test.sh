#!/usr/bin/env bash
# The first frame in the window is the headless frame of a run without keys:
# the replay tool's frame after pass 4000, with the dot and the outlines where
# the rules put them. The cars move on every pass, so the two are compared on
# every pixel that no car can cover (all but the lane lines): the outlines,
# the label, the dot and the black background.
source "$(dirname "$0")/../harness/window.sh"

headless_frame "$WORK/expected.ppm" 4000
locate "$WORK/expected.ppm"
((DOT_X == DOT_START_X && DOT_Y == DOT_START_Y && BLOCKS_X == BLOCKS_START_X && BLOCKS_Y == BLOCKS_START_Y)) ||
    fail "the replay's first frame has the dot at ($DOT_X, $DOT_Y) and the outlines at ($BLOCKS_X, $BLOCKS_Y)"

start_display 1280x1024
start_game
wait_window
wait_frame
echo "first frame seen $((FIRST_FRAME_MS - GAME_START_MS)) ms after the start"
((DOT_X == DOT_START_X && DOT_Y == DOT_START_Y)) || fail "the dot is at ($DOT_X, $DOT_Y), not ($DOT_START_X, $DOT_START_Y)"
((BLOCKS_X == BLOCKS_START_X && BLOCKS_Y == BLOCKS_START_Y)) ||
    fail "the block outlines start at ($BLOCKS_X, $BLOCKS_Y), not ($BLOCKS_START_X, $BLOCKS_START_Y)"
"$FRAME_CHECK" same-off-lanes "$WORK/frame.ppm" "$WORK/expected.ppm" ||
    fail "the first frame in the window is not the headless one"

# Later frames of an idle run differ from it only where the cars drive.
cp "$WORK/frame.ppm" "$WORK/later.ppm"
for later in 1 2 3; do
    wait_new_frame "$WORK/later.ppm"
    "$FRAME_CHECK" same-off-lanes "$WORK/later.ppm" "$WORK/expected.ppm" ||
        fail "later frame $later of the idle run is not the headless one off the lane lines"
done

point_at_window
press_escape_and_expect_exit
