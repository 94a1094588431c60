#!/usr/bin/env bash
# Escape ends the game at once with status 0: pressed as soon as the first
# frame shows, and pressed after a while of play.
source "$(dirname "$0")/../harness/window.sh"

start_display 1280x1024
for play_ms in 0 1500; do
    start_game
    wait_window
    wait_frame
    echo "window shown $((WINDOW_SHOWN_MS - GAME_START_MS)) ms and first frame seen $((FIRST_FRAME_MS - GAME_START_MS)) ms after the start"
    point_at_window
    wait_until_ms $((FIRST_FRAME_MS + play_ms))
    process_alive "$GAME_PID" || fail "the game ended by itself"
    press_escape_and_expect_exit
    echo "Escape after $play_ms ms of play: status 0, $ESCAPE_TO_END_MS ms from the key to the end"
done
