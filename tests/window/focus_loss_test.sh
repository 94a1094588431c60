#!/usr/bin/env bash
# Losing the focus releases the keys held: with Right still held down, the
# dot and the camera stop once the focus has gone elsewhere. The game may
# have the focus from its start (it takes it itself on a bare X server), be
# given it back later, or have it by the pointer (the focus following the
# pointer, where leaving the window is losing the focus); the focus may go to
# nobody, to another program's window or to the root window. The pointer
# leaving a window that keeps the focus changes nothing.
source "$(dirname "$0")/../harness/window.sh"

start_display 1280x1024

pointer_outside() { move_pointer $((WINDOW_X + WINDOW_WIDTH + 10)) $((WINDOW_Y + WINDOW_HEIGHT / 2)); }

# how the game has the focus | what happens | does the picture stop
cases=(
    "from the start|focus to nobody|stops"
    "given back|focus to another program's window|stops"
    "from the start|pointer outside, focus to the root window|stops"
    "by the pointer|pointer outside|stops"
    "from the start|pointer outside|moves on"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r given away expected <<<"$entry"
    show_game
    case $given in
        "given back")
            focus_to none
            focus_to "$WINDOW"
            ;;
        "by the pointer") focus_to pointer-root ;;
    esac
    if [[ $away == *"another program"* ]]; then start_decoy; fi

    key_down Right
    deadline=$(($(now_ms) + 10000))
    # Well under way first: 20 passes or more.
    until picture_now && ((DOT_X >= DOT_START_X + 40)); do
        (($(now_ms) < deadline)) || fail "focus $given: holding Right did not move the dot"
        sleep 0.02
    done

    case $away in
        "focus to nobody") focus_to none ;;
        "focus to another program's window") focus_to "$DECOY" ;;
        "pointer outside, focus to the root window") pointer_outside && focus_to root ;;
        "pointer outside") pointer_outside ;;
    esac
    settle_picture "focus $given, then $away"
    if [[ $expected == stops ]]; then
        [[ $SETTLED == stops ]] || fail "focus $given, then $away: the picture kept moving with Right held, now at $PICTURE"
    else
        [[ $SETTLED == moves ]] || fail "focus $given, then $away: the picture stopped with Right held, at $PICTURE"
    fi
    echo "focus $given, then $away, with Right held: the picture $expected (dot x, outline x now $PICTURE)"
    key_up Right
    process_alive "$GAME_PID" || fail "the game ended"

    focus_to "$WINDOW"
    point_at_window
    press_escape_and_expect_exit
    if [[ $away == *"another program"* ]]; then stop_decoy; fi
done
