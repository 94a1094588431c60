#!/usr/bin/env bash
# Back ends the game as Escape does, with status 0 and nothing on the
# standard error stream: pressed during the warm-up, before any frame, on a
# pad plugged in before the game, and after the first frame on a pad plugged
# in during it. No other button ends the game or steers: after A, B, X, Y,
# Start, Guide and the shoulders the window shows the replay's frame with no
# key held.
source "$(dirname "$0")/../harness/pads.sh"

start_display 1280x1024

commands "0 attach" "65 press 0 back"
start_game
wait_game_end 15000
((GAME_STATUS == 0)) || fail "Back in the warm-up: the game ended with status $GAME_STATUS, not 0"
[[ ! -s $WORK/game.err ]] || fail "Back in the warm-up: the game wrote to its standard error: $(cat "$WORK/game.err")"
ended=$(sed -n 's/^ended after pass //p' "$WORK/twin.out")
((ended < 4000)) || fail "Back in the warm-up: the game ended after pass $ended, past the warm-up"
echo "Back in the warm-up ended the game with status 0 after pass $ended"

others=(a b x y start guide leftshoulder rightshoulder leftstick rightstick)
lines=("4005 attach")
pass=4010
for button in "${others[@]}"; do
    lines+=("$pass press 0 $button" "$((pass + 5)) release 0 $button")
    pass=$((pass + 5))
done
commands "${lines[@]}" "$((pass + 10)) stop"
: >"$WORK/no.keys"
start_game
wait_window
expect_replay_frame $((pass + 10)) "$WORK/no.keys" "the buttons but Back"
add_command go
press_back_and_expect_exit 0
echo "${others[*]} neither ended the game nor steered; Back after the first frame ended it with status 0"
