#!/usr/bin/env bash
# Full screen, under a window manager (openbox unless RIZIDI_WINDOW_MANAGER
# names another) or a compositor: the window first floats at 800 x 600 of the
# screen's own pixels, its size fixed, and shows the headless frame, each
# picture pixel a whole block of device pixels at the screen's scale; each
# switch key (F11, Alt with either Enter) makes the window cover the screen,
# where the picture fills the largest 4:3, centred on black, and is the
# headless frame off the lane lines, sampled at the centre of each picture
# pixel (each pixel a k x k block at a whole factor k); the arrows steer
# there; the same key brings back the 800 x 600 window where it was, with its
# fixed size, and switching to and fro keeps the memory flat; Escape in full
# screen ends the game with status 0 and leaves the screen as it was; the
# display lost there ends it with status 1 and its line.
source "$(dirname "$0")/../harness/window.sh"
source "$(dirname "$0")/../harness/scaled.sh"
if [[ $RIZIDI_BACKEND == x11 ]]; then
    : "${RIZIDI_WINDOW_MANAGER:=openbox --sm-disable}"
    export RIZIDI_WINDOW_MANAGER
fi

# scale | screen, in device pixels | switch key | the picture's rectangle
# there: the largest 4:3, centred
cases=(
    "1|1920x1080|F11|240 0 1440 1080"
    "1|1600x1200|alt+Return|0 0 1600 1200"
    "1|1366x768|alt+KP_Enter|171 0 1024 768"
    "1|1280x1024|F11|0 32 1280 960"
    "2|2560x2048|alt+KP_Enter|0 64 2560 1920"
)
headless_frame "$WORK/expected.ppm" 4000
for entry in "${cases[@]}"; do
    IFS='|' read -r scale screen key PICTURE <<<"$entry"
    if ((scale != 1)) && ! can scale "$screen at scale $scale"; then continue; fi
    start_display "$screen" "scale=$scale"
    screen_before=$(screen_state)
    SHOWN=window
    show_game
    windowed=$(window_geometry)
    read -r _ _ width height <<<"$windowed"
    ((width == WINDOW_WIDTH && height == WINDOW_HEIGHT)) || fail "the window is $width x $height, not 800 x 600"
    hints=
    if has size_hints; then
        hints=$(size_hints)
        grep -q 'maximum size: 800 by 600$' <<<"$hints" || fail "the window's maximum size is not 800 x 600: $hints"
    fi
    if has window_kind; then
        [[ $(window_kind) == floating ]] || fail "the window does not float: it is $(window_kind)"
    fi
    wait_idle_picture "$WORK/expected.ppm"
    echo "scale $scale: the window at $windowed shows the headless frame, each picture pixel $scale x $scale"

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
    echo "$key again: the window back at $windowed with its fixed size, the walk kept"

    if [[ $entry == "${cases[0]}" ]] && can steady_memory "the memory flat over ten switches"; then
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
    [[ $(screen_state) == "$screen_before" ]] || fail "the screen is $(screen_state) after Escape in full screen, not $screen_before"
    echo "Escape in full screen ended the game with status 0 in $ESCAPE_TO_END_MS ms"
    stop_display
done

# The display lost in full screen ends the game as in the window: status 1
# and its one line.
if can lose_display "the display lost in full screen"; then
    start_display 1920x1080
    SHOWN=window
    show_game
    switch_to_full_screen F11
    lose_display KILL
    wait_game_end 1000
    expect_quiet_end 1 "$LOST_LINE"
    stop_display
    echo "the display lost in full screen: the game ended with status 1 and its line"
fi
