#!/usr/bin/env bash
# Full screen and dense screens on sway: the window floats at 800 x 600 of
# the output's logical pixels, each picture pixel a whole block of device
# pixels at the output's scale (`output * scale 2`), and shows the headless
# frame; each switch key (F11, Alt with either Enter) makes it cover the
# output, where the picture fills the largest 4:3, centred on black, and is
# the headless frame off the lane lines, sampled at the centre of each
# picture pixel; the arrows steer there; the same key brings the floating
# 800 x 600 window back where it was; Escape in full screen ends the game with
# status 0 and leaves the output as it was.
source "$(dirname "$0")/lib.sh"

headless_frame "$WORK/expected.ppm" 4000

# try_capture FILE: what the game shows, sampled into an 800 x 600 frame:
# the window's drawing area at the output's scale, or in full screen the
# whole output; false when the picture is not whole (frame_check sample).
# capture FILE: the same, failing the test then.
SHOWN=window
try_capture() {
    local geometry rect
    if [[ $SHOWN == window ]]; then
        geometry="$WINDOW_X,$WINDOW_Y ${FRAME_WIDTH}x$FRAME_HEIGHT"
        rect="0 0 $((FRAME_WIDTH * SCALE)) $((FRAME_HEIGHT * SCALE))"
    else
        geometry="0,0 $((OUTPUT_WIDTH / SCALE))x$((OUTPUT_HEIGHT / SCALE))"
        rect=$PICTURE
    fi
    as_user grim -g "$geometry" -t ppm - >"$WORK/raw.ppm" 2>"$WORK/grim.err" ||
        fail "cannot capture the output: $(cat "$WORK/grim.err")"
    # shellcheck disable=SC2086 # the rectangle is four numbers
    "$FRAME_CHECK" sample "$WORK/raw.ppm" $rect "$1"
}
capture() { try_capture "$1" || fail "the $SHOWN does not show the picture whole"; }

# wait_geometry "X Y WIDTH HEIGHT" WHAT: the window takes that place within 10 s.
wait_geometry() {
    local deadline=$(($(now_ms) + 10000)) now=
    until now=$(window_info | jq -r '"\(.x) \(.y) \(.width) \(.height)"') && [[ $now == "$1" ]]; do
        process_alive "$GAME_PID" || fail "the game ended $2"
        (($(now_ms) < deadline)) || fail "$2 the window is at $now, not $1"
        sleep 0.05
    done
}

# wait_idle_picture: the idle run's frame off the lane lines within 10 s.
wait_idle_picture() {
    local deadline=$(($(now_ms) + 10000))
    for ((;;)); do
        try_capture "$WORK/frame.ppm" >"$WORK/check.log" 2>&1 &&
            "$FRAME_CHECK" same-off-lanes "$WORK/frame.ppm" "$WORK/expected.ppm" >>"$WORK/check.log" 2>&1 && return 0
        (($(now_ms) < deadline)) || fail "the $SHOWN does not show the headless frame: $(cat "$WORK/check.log")"
        sleep 0.05
    done
}

outputs() { as_user swaymsg -t get_outputs | jq -c '[.[] | {current_mode, scale}]'; }

# scale | output's device pixels | switch key (wtype's arguments) | the picture's rectangle in device pixels
cases=(
    "1|1280x1024|-k F11|0 32 1280 960"
    "1|1920x1080|-M alt -k Return -m alt|240 0 1440 1080"
    "2|2560x2048|-M alt -k KP_Enter -m alt|0 64 2560 1920"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r SCALE output key PICTURE <<<"$entry"
    OUTPUT_WIDTH=${output%x*} OUTPUT_HEIGHT=${output#*x}
    read -r -a key_args <<<"$key"
    start_sway "output HEADLESS-1 scale $SCALE"
    outputs_before=$(outputs)
    SHOWN=window
    show_game
    windowed="$WINDOW_X $WINDOW_Y $WINDOW_WIDTH $WINDOW_HEIGHT"
    [[ $WINDOW_TYPE == floating_con && $WINDOW_WIDTH == "$FRAME_WIDTH" && $WINDOW_HEIGHT == "$FRAME_HEIGHT" ]] ||
        fail "the window is a $WINDOW_TYPE of $WINDOW_WIDTH x $WINDOW_HEIGHT, not a floating one of 800 x 600"
    wait_idle_picture
    echo "scale $SCALE: the window floats at $windowed, each picture pixel $SCALE x $SCALE device pixels"

    type_keys "${key_args[@]}"
    wait_geometry "0 0 $((OUTPUT_WIDTH / SCALE)) $((OUTPUT_HEIGHT / SCALE))" "after $key:"
    SHOWN=screen
    wait_idle_picture
    echo "$output at scale $SCALE, $key: full screen, the headless frame at $PICTURE"

    hold_key Right
    deadline=$(($(now_ms) + 10000))
    for ((;;)); do
        capture "$WORK/frame.ppm"
        locate "$WORK/frame.ppm"
        [[ $DOT_X != none ]] || fail "holding Right in full screen: the dot disappeared"
        ((DOT_X >= 401)) && break
        (($(now_ms) < deadline)) || fail "Right did not move the dot in full screen"
        sleep 0.05
    done
    release_key Right
    echo "Right held in full screen moved the dot to $DOT_X"

    type_keys "${key_args[@]}"
    wait_geometry "$windowed" "after $key again:"
    [[ $(window_info | jq -r .type) == floating_con ]] || fail "back from full screen the window does not float"
    SHOWN=window
    capture "$WORK/frame.ppm"
    locate "$WORK/frame.ppm"
    ((DOT_X >= 401)) || fail "back in the window the dot is at $DOT_X"
    echo "$key again: the floating 800 x 600 window back at $windowed"

    type_keys "${key_args[@]}"
    wait_geometry "0 0 $((OUTPUT_WIDTH / SCALE)) $((OUTPUT_HEIGHT / SCALE))" "after $key a third time:"
    type_keys -k Escape
    wait_game_end 2000
    expect_quiet_end 0 ""
    [[ $(outputs) == "$outputs_before" ]] || fail "the output is $(outputs) after Escape, not $outputs_before"
    echo "Escape in full screen ended the game with status 0"
    stop_sway TERM
done
