#!/usr/bin/env bash
# An Escape typed right after a burst of other keys, more than the 15-key
# queue holds, is the newest key and so stays queued: the game takes the
# keys one per pass and ends when it reaches the Escape.
source "$(dirname "$0")/../harness/window.sh"

start_display 1280x1024
steering="Up Down Left Right KP_Up KP_Down KP_Left KP_Right"
bursts=("letters|$(echo {a..z} {a..z})" "steering keys|$steering $steering $steering")
for entry in "${bursts[@]}"; do
    name=${entry%%|*}
    read -r -a keys <<<"${entry#*|}"
    show_game
    key --delay 0 "${keys[@]}" Escape
    typed=$(now_ms)
    wait_game_end 1000
    ((GAME_STATUS == 0)) || fail "$name: the game ended with status $GAME_STATUS, not 0"
    [[ ! -s $WORK/game.err ]] || fail "$name: the game wrote to its standard error"
    echo "a burst of ${#keys[@]} $name, then Escape: status 0, $((GAME_END_MS - typed)) ms after the burst"
done
