#!/usr/bin/env bash
# A close request (the close button, the window menu's Close) does not end the
# game, however many arrive; Escape still does afterwards.
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x1024
start_game
wait_window
wait_frame
capture "$WORK/before.ppm"

for burst in 1 1 5 20; do
    "$WINDOW_REQUEST" close "$WINDOW" "$burst" || fail "cannot send a close request"
done
# The requests are handled at the game's next refresh, every 10 ms; the game
# must still be there well after that, its window still open and still
# showing new frames.
deadline=$(($(now_ms) + 1000))
while (($(now_ms) < deadline)); do
    process_alive "$GAME_PID" || fail "the game ended after close requests"
    sleep 0.05
done
xwininfo -id "$WINDOW" | grep -q 'Map State: IsViewable' || fail "the window is no longer shown after close requests"
capture "$WORK/after.ppm"
! cmp -s "$WORK/before.ppm" "$WORK/after.ppm" || fail "the window shows no new frame after close requests"

point_at_window
press_escape_and_expect_exit
echo "27 close requests left the game running; Escape then ended it with status 0 in $ESCAPE_TO_END_MS ms"
