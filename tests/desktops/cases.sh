# The cases of tests/window/cases.txt whose desktop column says "run": NEEDS
# names the words each needs, and a case runs wherever its desktop and way
# have them all. A case is its script, on the window tests' desktop backend
# (tests/harness/window_desktop.sh), unless a function case_NAME here stands
# in for it, written in lib.sh's words. Each case starts and ends its own
# game; display_lost, which ends the compositor, comes last.

declare -A NEEDS=(
    [window]="geometry"
    [centred]="place geometry"
    [first_frame]="picture geometry"
    [close_request]="close picture"
    [hold_right]="keys picture geometry"
    [full_screen]="keys picture geometry"
    [escape]="keys geometry"
    [no_seat]="noseat"
    [display_lost]="geometry"
)

# The picture the player sees sits at the centre of the screen, with the
# window manager's decorations around it (above it, a title bar); where the
# decorations are too tall for that, the frame's top stays on the screen.
case_centred() {
    local left right top bottom x y
    show_game
    wait_until 5 "the window manager's frame extents" extents_known || true
    read -r left right top bottom < <(frame_extents)
    x=$(((SCREEN_WIDTH - FRAME_WIDTH) / 2)) y=$(((SCREEN_HEIGHT - FRAME_HEIGHT) / 2))
    ((y - top >= 0)) || y=$top
    wait_geometry "$x $y $FRAME_WIDTH $FRAME_HEIGHT" "centred with decorations of $left $right $top $bottom"
    echo "the picture is centred at ($WINDOW_X, $WINDOW_Y), the decorations $left, $right, $top, $bottom around it"
}
extents_known() { [[ $(frame_extents) != "0 0 0 0" ]]; }

# Natively a close request leaves the game running and drawing. There the
# request is the compositor's own Alt+F4, seen to arrive in the game's
# Wayland log on its standard error, which the script's quiet end after
# Escape forbids.
if [[ $WAY == native ]]; then
    case_close_request() {
        show_game "${CLOSE_ENV[@]}"
        capture "$WORK/before.ppm"
        close_request || fail "no close request reached the game"
        expect_game_kept "a close request"
        echo "a close request left the game running"
    }
fi

# F11 shows the picture on the whole screen at the largest 4:3, the
# replay's frame; F11 again brings the window back to where it was, and so
# do four presses a tenth of a second apart, where Right still steers and
# Escape ends the game.
case_full_screen() {
    local windowed picture_width=$((SCREEN_HEIGHT * 4 / 3)) press
    show_game
    window_geometry
    windowed="$WINDOW_X $WINDOW_Y $WINDOW_WIDTH $WINDOW_HEIGHT"
    key F11
    SHOWN=screen
    wait_until 10 "the full-screen picture" full_screen_picture "$(((SCREEN_WIDTH - picture_width) / 2))" "$picture_width" ||
        fail "after F11 the screen does not show the replay's frame at the largest 4:3: $(cat "$WORK/check.log")"
    echo "F11: the replay's frame fills $picture_width x $SCREEN_HEIGHT of the screen"
    key F11
    SHOWN=window
    wait_geometry "$windowed" "back from full screen"
    echo "F11 again: the window back at $windowed"
    for press in 1 2 3 4; do
        key F11
        sleep 0.1
    done
    wait_geometry "$windowed" "after F11 four times in 0.4 s"
    echo "F11 four times in 0.4 s: the window back at $windowed"
    wait_frame
    local start_x=$DOT_X
    key_down Right
    wait_until 10 "the dot steered right of $start_x" dot_right_of "$start_x" ||
        fail "back from full screen Right did not move the dot from $start_x"
    key_up Right
    echo "back from full screen Right moved the dot from $start_x to $DOT_X"
    press_escape_and_expect_exit
    echo "back from full screen Escape ended the game with status 0"
}
dot_right_of() {
    capture "$WORK/frame.ppm"
    locate "$WORK/frame.ppm"
    [[ $DOT_X != none ]] && ((DOT_X > $1))
}
full_screen_picture() {
    shown "$WORK/screen-shown.ppm"
    "$FRAME_CHECK" sample "$WORK/screen-shown.ppm" "$1" 0 "$2" "$SCREEN_HEIGHT" "$WORK/sampled.ppm" >"$WORK/check.log" 2>&1 &&
        "$FRAME_CHECK" same-off-lanes "$WORK/sampled.ppm" "$WORK/expected.ppm" >>"$WORK/check.log" 2>&1
}

# On a compositor with no seat the game does not crash: without X it ends as
# without a display, with the report alone; with DISPLAY set it plays through
# X11, and says why in one line.
case_no_seat() {
    no_seat_compositor
    start_game DISPLAY=
    wait_game_end 10000
    expect_quiet_end 1 "$NO_DISPLAY_REPORT"
    echo "no seat, no X display: status 1 and the report alone"
    start_game
    wait_until 15 "the game's window on Xwayland" find_x_window ||
        fail "no X window of the game showed within 15 s$(process_alive "$GAME_PID" || echo ": the game ended with $(wait "$GAME_PID"; echo $?)")"
    wait_until 5 "the game's line on the fallback" grep -q . "$WORK/game.err" || true
    [[ $(cat "$WORK/game.err") == "$NO_SEAT_LINE" ]] ||
        fail "the game's standard error is '$(cat -A "$WORK/game.err")', not '$NO_SEAT_LINE'"
    echo "no seat, DISPLAY set: the game plays through Xwayland, saying so"
}
find_x_window() { [[ -n $(on_desktop xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null) ]]; }

# The compositor killed: the game ends within a second with status 1 and one line.
case_display_lost() {
    local killed
    show_game
    killed=$(now_ms)
    kill_display
    wait_game_end 2000
    expect_quiet_end 1 $'rizidi: the display connection was lost\n'
    echo "the compositor killed: the game ended with status 1 and its line $((GAME_END_MS - killed)) ms later"
}
