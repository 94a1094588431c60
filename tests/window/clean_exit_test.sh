#!/usr/bin/env bash
# Clean ends: twenty start-and-Escape cycles in a row, each ending with status
# 0 within a second, Escape pressed as soon as the window shows (often still
# in the warm-up) or once the first frame is there; then the game ended from
# outside within a second: by SIGTERM and SIGINT, with the status the signal
# gives, or under Wine by Ctrl+C in the terminal it was started from, where
# Windows ends a program with STATUS_CONTROL_C_EXIT (0xC000013A) and Wine
# with 0.
source "$(dirname "$0")/../harness/window.sh"

start_display 1280x1024
escape_cycles 20

if can signals "SIGTERM and SIGINT sent to the game"; then
    # A background job of a script starts with SIGINT ignored; the game gets
    # the default handling that it would have when started from a terminal.
    for signal in TERM INT; do
        start_game --default-signal=INT
        wait_window
        wait_frame
        kill -s "$signal" "$GAME_PID"
        sent=$(now_ms)
        wait_game_end 1000
        expected=$((128 + $(kill -l "$signal")))
        ((GAME_STATUS == expected)) || fail "SIG$signal: the game ended with status $GAME_STATUS, not $expected"
        echo "SIG$signal ended the game in $((GAME_END_MS - sent)) ms"
    done
fi

if can terminal "Ctrl+C in the game's terminal"; then
    command -v tmux >/dev/null || fail "this test needs tmux"
    # A terminal of its own: a private tmux server, which ends with the game.
    tmux_socket=$WORK/tmux.socket
    tmux -S "$tmux_socket" new-session -d -x 80 -y 24 \
        "sh -c 'echo \$\$ >\"\$0\"; exec \"\$1\"' $(printf '%q %q' "$WORK/game.pid" "$GAME"); echo \$? >$(printf '%q' "$WORK/game.status")"
    deadline=$(($(now_ms) + 15000))
    until GAME_PID=$(cat "$WORK/game.pid" 2>/dev/null) && [[ -n $GAME_PID ]]; do
        (($(now_ms) < deadline)) || fail "the terminal did not start the game"
        sleep 0.02
    done
    wait_window
    wait_frame
    tmux -S "$tmux_socket" send-keys C-c
    sent=$(now_ms)
    deadline=$((sent + 1000))
    until [[ -s $WORK/game.status ]]; do
        (($(now_ms) < deadline)) || fail "the game was still running a second after Ctrl+C in its terminal"
        sleep 0.005
    done
    status=$(cat "$WORK/game.status")
    GAME_PID=
    ((status == 0)) || fail "Ctrl+C in the terminal ended the game with status $status, not 0 as under Wine"
    echo "Ctrl+C in the terminal ended the game in $(($(now_ms) - sent)) ms, with status 0 as Wine gives"
fi
