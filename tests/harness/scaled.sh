# Sourced after window.sh by the tests of a scaled picture (full screen, a
# dense screen): what the game shows, sampled into an 800 x 600 frame, and
# the window's place.
#
# SHOWN says where the picture is: "window" (the window's drawing area, the
# picture over all of it) or "screen" (the whole screen, the picture at
# PICTURE, "X Y WIDTH HEIGHT" in the screen's device pixels).

SHOWN=window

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
    key "$1"
    wait_geometry "0 0 $SCREEN_WIDTH $SCREEN_HEIGHT" "after $1:"
    SHOWN=screen
}

# switch_back KEY GEOMETRY HINTS: KEY typed, the window back at GEOMETRY with
# the size hints HINTS (where the backend has size hints) and floating (where
# it tells), and captures take the window.
switch_back() {
    key "$1"
    wait_geometry "$2" "after $1 again:"
    if has size_hints; then
        [[ $(size_hints) == "$3" ]] || fail "the window's size hints are now $(size_hints), not $3"
    fi
    if has window_kind; then
        [[ $(window_kind) == floating ]] || fail "back from full screen the window does not float"
    fi
    SHOWN=window
}

# try_capture FILE: the picture shown, sampled at the centre of each picture
# pixel into FILE; false when anything around it is not black or, at a whole
# factor, a picture pixel is not a whole block (frame_check sample).
try_capture() {
    local rect width height
    if [[ $SHOWN == window ]]; then
        capture_window_pixels "$WORK/raw.ppm"
        read -r width height < <(sed -n '2{p;q}' "$WORK/raw.ppm")
        rect="0 0 $width $height"
    else
        capture_screen "$WORK/raw.ppm"
        rect=$PICTURE
    fi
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
    key_down Right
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
    key_up Right
}
