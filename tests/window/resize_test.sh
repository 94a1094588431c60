#!/usr/bin/env bash
# Another program resizing the window (the user cannot) makes SDL give the
# window a new surface, which the frames were drawn into: the frames after it
# are still whole, with the outlines and the label where the idle run has
# them, not only the cars that moved since.
source "$(dirname "$0")/../harness/window.sh"

headless_frame "$WORK/expected.ppm" 4000

start_display 1280x1024
show_game
for size in "900 700" "800 600" "640 480" "800 600"; do
    read -r width height <<<"$size"
    resize_window "$width" "$height"
    # Frames come again at the new size.
    capture "$WORK/resized.ppm"
    wait_new_frame "$WORK/resized.ppm"
done
capture "$WORK/after.ppm"
wait_new_frame "$WORK/after.ppm"
"$FRAME_CHECK" same-off-lanes "$WORK/after.ppm" "$WORK/expected.ppm" ||
    fail "after the window was resized its frames are not whole"
process_alive "$GAME_PID" || fail "the game ended"
press_escape_and_expect_exit
echo "frames whole after resizing the window to 900 x 700, 800 x 600, 640 x 480 and back"
