#!/usr/bin/env bash
# A dense screen under Wine, its scale set as Windows' display settings set
# it (the dots per inch, LogPixels): the game, aware of the scale by its
# manifest, takes the size the scale gives its window, centred, its size
# fixed there, and fills it with the picture, each picture pixel a 2 x 2
# block at 200 % and one or two device pixels a side by turns at 150 %, the
# headless frame sampled at the centre of each; F11 switches to full screen
# and back to that window, and Escape ends the game with status 0.
source "$(dirname "$0")/../harness/window.sh"
source "$(dirname "$0")/../harness/scaled.sh"

headless_frame "$WORK/expected.ppm" 4000

# dots per inch (the scale 96ths) | screen | the window's drawing area | the picture's rectangle in full screen
cases=(
    "192|2560x1600|1600 1200|213 0 2133 1600"
    "144|1920x1200|1200 900|160 0 1600 1200"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r dpi screen window_size PICTURE <<<"$entry"
    read -r width height <<<"$window_size"
    start_display "$screen"
    set_dots_per_inch "$dpi"
    SHOWN=window
    show_game
    centred="$(((SCREEN_WIDTH - width) / 2)) $(((SCREEN_HEIGHT - height) / 2)) $width $height"
    [[ $(window_geometry) == "$centred" ]] || fail "at $dpi dots per inch the window is at $(window_geometry), not $centred"
    hints=$(size_hints)
    grep -q "minimum size: $width by $height\$" <<<"$hints" && grep -q "maximum size: $width by $height\$" <<<"$hints" ||
        fail "the window's size is not fixed at $width x $height: $hints"
    wait_idle_picture "$WORK/expected.ppm"
    echo "$dpi dots per inch: the window $width x $height, centred, fixed, the picture the headless frame"

    switch_to_full_screen F11
    wait_idle_picture "$WORK/expected.ppm"
    switch_back F11 "$centred" "$hints"
    wait_idle_picture "$WORK/expected.ppm"
    echo "F11: full screen at $PICTURE, and back to the $width x $height window"
    press_escape_and_expect_exit
    stop_display
done
