#!/usr/bin/env bash
# A change of focus releases what a pad holds, as it releases the keys: with
# the d-pad or the stick still held, the dot and the camera stop once the
# focus has gone, to nobody or to the root window; with the focus back they
# stay stopped while the pad still holds, and move again once it lets go and
# holds afresh. SDL itself keeps a pad's state through the change.
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x1024
root=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
[[ -n $root ]] || fail "cannot find the root window"

# settles: "stops" once four captures in a row show the dot and the outlines
# where the one before did, "moves" once four in a row show them elsewhere.
settles() {
    local previous now still=0 moving=0 deadline=$(($(now_ms) + 5000))
    previous=$(where_now)
    until ((still == 4 || moving == 4)); do
        (($(now_ms) < deadline)) || fail "the picture neither stopped nor moved on within 5 s"
        sleep 0.1
        now=$(where_now)
        if [[ $now == "$previous" ]]; then still=$((still + 1)) moving=0; else moving=$((moving + 1)) still=0; fi
        previous=$now
    done
    if ((still == 4)); then echo stops; else echo moves; fi
}

where_now() {
    capture "$WORK/frame.ppm"
    "$FRAME_CHECK" locate "$WORK/frame.ppm"
}

# what holds | how it holds | how it lets go | the focus goes to
cases=(
    "the d-pad|press 0 dpright|release 0 dpright|none"
    "the stick|stick 0 32767 0|stick 0 0 0|$root"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r what hold let_go away <<<"$entry"
    commands "0 attach" "4010 $hold"
    show_game
    deadline=$(($(now_ms) + 10000))
    until locate "$WORK/frame.ppm" && ((DOT_X >= DOT_START_X + 40)); do
        (($(now_ms) < deadline)) || fail "$what did not move the dot"
        sleep 0.02
        capture "$WORK/frame.ppm"
    done
    "$WINDOW_REQUEST" focus "$away" || fail "cannot give the focus to $away"
    [[ $(settles) == stops ]] || fail "$what, the focus gone to $away: the picture kept moving"
    "$WINDOW_REQUEST" focus "$WINDOW" || fail "cannot give the focus back"
    [[ $(settles) == stops ]] || fail "$what, the focus back: the picture moved though the pad held on since it left"
    add_command "+0 $let_go"
    add_command "+2 $hold"
    [[ $(settles) == moves ]] || fail "$what, let go and held afresh: the picture did not move"
    echo "$what, held through the focus going to $away and back: the picture stopped, and moved again once held afresh"
    press_escape_and_expect_exit
done
