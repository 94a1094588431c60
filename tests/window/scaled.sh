# Sourced after lib.sh by the tests of a scaled picture (full screen, a
# dense screen): what the game shows, sampled into an 800 x 600 frame, and
# the window's place.
#
# SHOWN says where the picture is: "window" (the window's drawing area, the
# picture over all of it) or "screen" (the whole screen, the picture at
# PICTURE, "X Y WIDTH HEIGHT").

SHOWN=window

# window_geometry: "X Y WIDTH HEIGHT" of the game's window on the screen.
window_geometry() {
    xwininfo -id "$WINDOW" | sed -n 's/^ *Absolute upper-left X: *//p; s/^ *Absolute upper-left Y: *//p;
        s/^ *Width: *//p; s/^ *Height: *//p' | paste -sd' '
}

# wait_geometry GEOMETRY WHAT: the window takes GEOMETRY within 10 s.
wait_geometry() {
    local deadline=$(($(now_ms) + 10000))
    until [[ $(window_geometry) == "$1" ]]; do
        process_alive "$GAME_PID" || fail "the game ended $2"
        (($(now_ms) < deadline)) || fail "$2 the window is at $(window_geometry), not $1"
        sleep 0.02
    done
}

# switch_to_full_screen KEY: KEY typed, the window covers the screen, and
# captures take the screen.
switch_to_full_screen() {
    xdotool key "$1"
    wait_geometry "0 0 $SCREEN_WIDTH $SCREEN_HEIGHT" "after $1:"
    SHOWN=screen
}

# switch_back KEY GEOMETRY HINTS: KEY typed, the window back at GEOMETRY with
# the size hints HINTS (as xprop prints them), and captures take the window.
switch_back() {
    xdotool key "$1"
    wait_geometry "$2" "after $1 again:"
    [[ $(xprop -id "$WINDOW" WM_NORMAL_HINTS) == "$3" ]] ||
        fail "the window's size hints are now $(xprop -id "$WINDOW" WM_NORMAL_HINTS), not $3"
    SHOWN=window
}

# try_capture FILE: the picture shown, sampled at the centre of each picture
# pixel into FILE; false when anything around it is not black or, at a whole
# factor, a picture pixel is not a whole block (frame_check sample).
try_capture() {
    local rect target=$WINDOW
    if [[ $SHOWN == window ]]; then
        read -r _ _ width height <<<"$(window_geometry)"
        rect="0 0 $width $height"
    else
        target=root
        rect=$PICTURE
    fi
    import -window "$target" -depth 8 "ppm:$WORK/raw.ppm" 2>"$WORK/import.err" ||
        fail "cannot capture the $SHOWN: $(cat "$WORK/import.err")"
    # shellcheck disable=SC2086 # the rectangle is four numbers
    "$FRAME_CHECK" sample "$WORK/raw.ppm" $rect "$1"
}

# capture FILE: the same, taken again where frames may tear
# (RIZIDI_WINDOW_TORN_FRAMES), else failing the test.
capture() {
    local retakes=0
    until try_capture "$1" 2>"$WORK/sample.err"; do
        [[ -n ${RIZIDI_WINDOW_TORN_FRAMES:-} ]] || fail "the $SHOWN does not show the picture whole: $(cat "$WORK/sample.err")"
        ((++retakes <= 5)) || fail "the $SHOWN does not show the picture whole, nor in the 5 captures after: $(cat "$WORK/sample.err")"
    done
}

# wait_idle_picture EXPECTED: the picture is the idle run's frame EXPECTED,
# off the lane lines, within 10 s (the picture before a switch may still show
# for a moment).
wait_idle_picture() {
    local deadline=$(($(now_ms) + 10000))
    until try_capture "$WORK/sampled.ppm" >"$WORK/check.log" 2>&1 &&
        "$FRAME_CHECK" same-off-lanes "$WORK/sampled.ppm" "$1" >>"$WORK/check.log" 2>&1; do
        process_alive "$GAME_PID" || fail "the game ended"
        (($(now_ms) < deadline)) || fail "the $SHOWN does not show the headless frame: $(cat "$WORK/check.log")"
        sleep 0.05
    done
}

# steer_right: holding Right walks the dot at least 10 pixels right of its
# start, and no other way.
steer_right() {
    xdotool keydown Right
    local deadline=$(($(now_ms) + 10000))
    for ((;;)); do
        capture "$WORK/sampled.ppm"
        locate "$WORK/sampled.ppm"
        if [[ $DOT_X != none ]]; then
            ((DOT_Y == DOT_START_Y)) || fail "Right moved the dot to ($DOT_X, $DOT_Y)"
            ((DOT_X >= DOT_START_X + 10)) && break
        fi
        (($(now_ms) < deadline)) || fail "Right did not move the dot in the $SHOWN"
        sleep 0.02
    done
    xdotool keyup Right
}
