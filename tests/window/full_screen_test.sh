#!/usr/bin/env bash
# Full screen under a window manager (openbox unless RIZIDI_WINDOW_MANAGER
# names another): each switch key (F11, Alt with either Enter) makes the
# window cover the screen, where the picture fills the largest 4:3, centred
# on black, and is the headless frame off the lane lines, sampled at the
# centre of each picture pixel (each pixel a k x k block at a whole factor k);
# the arrows steer there; the same key brings back the 800 x 600 window where
# it was, with its fixed size hints, and switching to and fro keeps the
# memory flat; Escape in full screen ends the game with status 0 and leaves
# the screen as it was; the X server lost there ends it with status 1 and
# its line.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/scaled.sh"
: "${RIZIDI_WINDOW_MANAGER:=openbox --sm-disable}"
export RIZIDI_WINDOW_MANAGER

# screen | switch key | the picture's rectangle: the largest 4:3, centred
cases=(
    "1920x1080|F11|240 0 1440 1080"
    "1600x1200|alt+Return|0 0 1600 1200"
    "1366x768|alt+KP_Enter|171 0 1024 768"
)
"$REPLAY" --passes 4000 --frame "$WORK/expected.ppm" || fail "rizidi-replay failed"
for entry in "${cases[@]}"; do
    IFS='|' read -r screen key PICTURE <<<"$entry"
    start_xvfb "$screen"
    root_before=$(xwininfo -root | grep -E '^ *(Width|Height|Depth):')
    SHOWN=window
    show_game
    windowed=$(window_geometry)
    hints=$(xprop -id "$WINDOW" WM_NORMAL_HINTS)
    grep -q 'maximum size: 800 by 600$' <<<"$hints" || fail "the window's maximum size is not 800 x 600: $hints"

    switch_to_full_screen "$key"
    wait_idle_picture "$WORK/expected.ppm"
    echo "$screen, $key: full screen, the picture the headless frame at $PICTURE"
    steer_right
    echo "Right held in full screen moved the dot to $DOT_X"

    switch_back "$key" "$windowed" "$hints"
    capture "$WORK/frame.ppm"
    wait_new_frame "$WORK/frame.ppm"
    locate "$WORK/frame.ppm"
    ((DOT_X >= DOT_START_X + 10 && BLOCKS_X == BLOCKS_START_X && BLOCKS_Y == BLOCKS_START_Y)) ||
        fail "back in the window the dot is at ($DOT_X, $DOT_Y), the outlines at ($BLOCKS_X, $BLOCKS_Y)"
    echo "$key again: the window back at $windowed with its size hints, the walk kept"

    if [[ $entry == "${cases[0]}" ]]; then
        rss_before=$(rss_kib "$GAME_PID")
        for ((switches = 0; switches < 10; ++switches)); do
            switch_to_full_screen "$key"
            switch_back "$key" "$windowed" "$hints"
        done
        # A new frame in the window: the game has its surface of the window's size.
        capture "$WORK/frame.ppm"
        wait_new_frame "$WORK/frame.ppm"
        rss_after=$(rss_kib "$GAME_PID")
        ((rss_after <= rss_before + 1024)) ||
            fail "ten switches to full screen and back grew the game's memory from $rss_before KiB to $rss_after KiB"
        echo "ten more switches to full screen and back: memory from $rss_before KiB to $rss_after KiB"
    fi

    switch_to_full_screen "$key"
    press_escape_and_expect_exit
    [[ $(xwininfo -root | grep -E '^ *(Width|Height|Depth):') == "$root_before" ]] ||
        fail "the screen is not as it was after Escape in full screen"
    echo "Escape in full screen ended the game with status 0 in $ESCAPE_TO_END_MS ms"
    stop_xvfb
done

# The X server lost in full screen ends the game as in the window: status 1
# and its one line. (Under Wine, which is not Windows there, the X server is
# never lost: that check is left out of its run.)
if [[ -z ${WINEPREFIX:-} ]]; then
    start_xvfb 1920x1080
    SHOWN=window
    show_game
    switch_to_full_screen F11
    kill -KILL "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
    wait_game_end 1000
    printf 'rizidi: the display connection was lost\n' >"$WORK/expected.err"
    ((GAME_STATUS == 1)) && cmp -s "$WORK/game.err" "$WORK/expected.err" ||
        fail "the X server lost in full screen: status $GAME_STATUS, standard error '$(cat -A "$WORK/game.err")'"
    echo "the X server lost in full screen: the game ended with status 1 and its line"
fi
