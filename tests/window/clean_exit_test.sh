#!/usr/bin/env bash
# Clean ends: twenty start-and-Escape cycles in a row, each ending with status
# 0 within a second, Escape pressed as soon as the window shows (often still
# in the warm-up) or once the first frame is there; and SIGTERM and SIGINT
# end a running game within a second, by the signal.
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x1024
escape_cycles 20

# A background job of a script starts with SIGINT ignored; the game gets the
# default handling that it would have when started from a terminal.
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
