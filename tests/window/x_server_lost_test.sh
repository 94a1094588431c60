#!/usr/bin/env bash
# The X server going away while the game runs, ended politely or killed: the
# game ends within a second with status 1 and one line of its own on the
# standard error stream (not Xlib's), and nothing else anywhere.
source "$(dirname "$0")/lib.sh"

printf 'rizidi: the display connection was lost\n' >"$WORK/expected.err"
for signal in TERM KILL; do
    start_xvfb 1280x1024
    show_game
    # A write to the lost connection must fail, not end the game by SIGPIPE
    # (13, bit 12 of the ignored signals' mask) before it can say why.
    ignored=$(sed -n 's/^SigIgn:[[:space:]]*//p' "/proc/$GAME_PID/status")
    (((16#$ignored >> 12) & 1)) || fail "the game does not ignore SIGPIPE (ignored signals: $ignored)"
    signalled=$(now_ms)
    kill "-$signal" "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
    wait_game_end 1000
    ((GAME_STATUS == 1)) || fail "the X server ended by SIG$signal: the game ended with status $GAME_STATUS, not 1"
    [[ ! -s $WORK/game.out ]] || fail "the game wrote to its standard output: $(head -c 200 "$WORK/game.out")"
    cmp -s "$WORK/game.err" "$WORK/expected.err" ||
        fail "the X server ended by SIG$signal: the standard error is '$(cat -A "$WORK/game.err")', not '$(cat -A "$WORK/expected.err")'"
    echo "the X server ended by SIG$signal: the game ended with status 1 and its line $((GAME_END_MS - signalled)) ms later"
done
