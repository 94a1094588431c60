#!/usr/bin/env bash
# Alt+F4, however often it is pressed, does not end the game: typed to the
# game, or turned into a close request by the window manager or by Windows
# itself, it is dropped. Escape still ends it afterwards.
source "$(dirname "$0")/../harness/window.sh"

start_display 1280x1024
show_game
capture "$WORK/before.ppm"
for presses in 1 1 5 10; do
    for ((press = 0; press < presses; ++press)); do key alt+F4; done
done
expect_game_kept "Alt+F4"

point_at_window
press_escape_and_expect_exit
echo "17 presses of Alt+F4 left the game running; Escape then ended it with status 0 in $ESCAPE_TO_END_MS ms"
