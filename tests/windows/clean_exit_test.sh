#!/usr/bin/env bash
# Clean ends of the Windows build under Wine: twenty start-and-Escape cycles
# in a row, each ending with status 0 within a second, Escape pressed as soon
# as the window shows or once the first frame is there; and Ctrl+C in the
# terminal the game was started from ends it within a second.
# Where Wine is not Windows: Windows ends a program by Ctrl+C in its console
# with the status STATUS_CONTROL_C_EXIT (0xC000013A), Wine ends it with 0.
# Linux's signals have no Windows counterpart, and Wine does not reliably end
# a program on SIGTERM or SIGINT sent to it alone: they are left to the Linux
# tests.
# Arguments: as for the window tests (tests/window/lib.sh).
source "$(dirname "$0")/../window/lib.sh"
command -v tmux >/dev/null || fail "this test needs tmux"

start_xvfb 1280x1024
escape_cycles 20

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
