#!/usr/bin/env bash
# A close request (the close button, the window menu's Close, the
# compositor's kill) does not end the game, however many arrive; Escape still
# does afterwards.
source "$(dirname "$0")/../harness/window.sh"

start_display 1280x1024
start_game
wait_window
wait_frame
capture "$WORK/before.ppm"

for burst in 1 1 5 20; do
    close_request "$burst"
done
expect_game_kept "close requests"

point_at_window
press_escape_and_expect_exit
echo "27 close requests left the game running; Escape then ended it with status 0 in $ESCAPE_TO_END_MS ms"
