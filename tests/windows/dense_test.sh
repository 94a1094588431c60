#!/usr/bin/env bash
# A dense screen under Wine, its scale set as Windows' display settings set
# it (the dots per inch, LogPixels): the game, aware of the scale by its
# manifest, takes the size the scale gives its window, centred, its size
# fixed there, and fills it with the picture, each picture pixel a 2 x 2
# block at 200 % and one or two device pixels a side by turns at 150 %, the
# headless frame sampled at the centre of each; F11 switches to full screen
# and back to that window, and Escape ends the game with status 0.
# Arguments: as for the window tests (tests/window/lib.sh).
source "$(dirname "$0")/../window/lib.sh"
source "$(dirname "$0")/../window/scaled.sh"

"$REPLAY" --passes 4000 --frame "$WORK/expected.ppm" || fail "rizidi-replay failed"

# dots per inch (the scale 96ths) | screen | the window's drawing area | the picture's rectangle in full screen
cases=(
    "192|2560x1600|1600 1200|213 0 2133 1600"
    "144|1920x1200|1200 900|160 0 1600 1200"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r dpi screen window_size PICTURE <<<"$entry"
    read -r width height <<<"$window_size"
    start_xvfb "$screen"
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >"$WORK/reg.log" 2>&1 ||
        fail "cannot set the dots per inch: $(cat "$WORK/reg.log")"
    SHOWN=window
    show_game
    centred="$(((SCREEN_WIDTH - width) / 2)) $(((SCREEN_HEIGHT - height) / 2)) $width $height"
    [[ $(window_geometry) == "$centred" ]] || fail "at $dpi dots per inch the window is at $(window_geometry), not $centred"
    hints=$(xprop -id "$WINDOW" WM_NORMAL_HINTS)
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
    stop_xvfb
done
