#!/usr/bin/env bash
# Losing the focus releases the keys held: with Right still held down, the
# dot and the camera stop once the focus has gone elsewhere, whether the game
# had the focus from its start (it takes it itself on a bare X server) or was
# given it back later, and whether the focus goes to nobody or to another
# window.
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x1024
root=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
[[ -n $root ]] || fail "cannot find the root window"

# where_now: DOT_X and BLOCKS_X of a fresh capture, as "X BLOCKS".
where_now() {
    capture "$WORK/frame.ppm"
    locate "$WORK/frame.ppm"
    [[ $DOT_X != none ]] || fail "the dot disappeared"
    echo "$DOT_X $BLOCKS_X"
}

# how the game has the focus | where the focus goes
cases=("from-start|nobody" "given-back|another program's window" "from-start|the root window, the pointer outside the game")
for entry in "${cases[@]}"; do
    given=${entry%%|*} away=${entry#*|}
    start_game
    wait_window
    wait_frame
    point_at_window
    if [[ $given == given-back ]]; then
        "$WINDOW_REQUEST" focus none || fail "cannot take the focus away"
        "$WINDOW_REQUEST" focus "$WINDOW" || fail "cannot give the focus to the game"
    fi
    case $away in
        nobody) target=none ;;
        another*)
            mkfifo "$WORK/decoy.in"
            "$WINDOW_REQUEST" decoy <"$WORK/decoy.in" >"$WORK/decoy.id" &
            exec {decoy_in}>"$WORK/decoy.in"
            deadline=$(($(now_ms) + 5000))
            until target=$(grep -m1 -x '0x[0-9a-f]*' "$WORK/decoy.id"); do
                (($(now_ms) < deadline)) || fail "the other program's window did not show"
                sleep 0.02
            done
            ;;
        *) target=$root ;;
    esac

    xdotool keydown Right
    deadline=$(($(now_ms) + 10000))
    # Well under way first: 20 passes or more.
    until where_now >/dev/null && ((DOT_X >= DOT_START_X + 40)); do
        (($(now_ms) < deadline)) || fail "holding Right did not move the dot (focus $given)"
        sleep 0.02
    done

    if [[ $away == *outside* ]]; then
        move_pointer $((WINDOW_X + WINDOW_WIDTH + 10)) $((WINDOW_Y + WINDOW_HEIGHT / 2))
    fi
    "$WINDOW_REQUEST" focus "$target" || fail "cannot move the focus to $away"
    moved_away=$(now_ms)
    deadline=$((moved_away + 5000))
    previous=$(where_now)
    for ((still = 0; still < 4;)); do
        (($(now_ms) < deadline)) || fail "focus $given to $away: the picture kept moving with Right held, now at $previous"
        sleep 0.1
        now=$(where_now)
        if [[ $now == "$previous" ]]; then still=$((still + 1)); else still=0; fi
        previous=$now
    done
    echo "focus $given, then to $away: with Right held the dot and the camera stopped at '$previous' (dot x, outline x)," \
        "still there $(($(now_ms) - moved_away)) ms after the focus went"
    xdotool keyup Right
    process_alive "$GAME_PID" || fail "the game ended"

    "$WINDOW_REQUEST" focus "$WINDOW" || fail "cannot give the focus back"
    point_at_window
    press_escape_and_expect_exit
    if [[ $away == another* ]]; then
        exec {decoy_in}>&-
        rm "$WORK/decoy.in"
    fi
done
