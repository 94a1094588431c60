#!/usr/bin/env bash
# A change of focus releases what a pad holds, as it releases the keys: with
# the d-pad or the stick still held, the dot and the camera stop once the
# focus has gone, to nobody or to the root window; with the focus back they
# stay stopped while the pad still holds, and move again once it lets go and
# holds afresh. SDL itself keeps a pad's state through the change.
source "$(dirname "$0")/../harness/pads.sh"

start_display 1280x1024

# what holds | how it holds | how it lets go | the focus goes to
cases=(
    "the d-pad|press 0 dpright|release 0 dpright|none"
    "the stick|stick 0 32767 0|stick 0 0 0|root"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r what hold let_go away <<<"$entry"
    commands "0 attach" "4010 $hold"
    show_game
    deadline=$(($(now_ms) + 10000))
    until picture_now && ((DOT_X >= DOT_START_X + 40)); do
        (($(now_ms) < deadline)) || fail "$what did not move the dot"
        sleep 0.02
    done
    focus_to "$away"
    settle_picture "$what, the focus gone to $away"
    [[ $SETTLED == stops ]] || fail "$what, the focus gone to $away: the picture kept moving, now at $PICTURE"
    focus_to "$WINDOW"
    settle_picture "$what, the focus back"
    [[ $SETTLED == stops ]] || fail "$what, the focus back: the picture moved though the pad held on since it left"
    add_command "+0 $let_go"
    add_command "+2 $hold"
    settle_picture "$what, let go and held afresh"
    [[ $SETTLED == moves ]] || fail "$what, let go and held afresh: the picture did not move"
    echo "$what, held through the focus going to $away and back: the picture stopped, and moved again once held afresh"
    press_escape_and_expect_exit
done
