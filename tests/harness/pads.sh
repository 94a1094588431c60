# Sourced by the pad tests: the window tests' words (window.sh) with the
# game's test twin, pad_twin, in the game's place, following the
# commands file $COMMANDS; its own report goes to $WORK/twin.out, so that the
# game's standard output stays the game's.
#
# A test script sources this with its arguments: the paths of pad_twin,
# rizidi-replay, window_request and frame_check.

source "$(dirname "${BASH_SOURCE[0]}")/window.sh"

TWIN=$GAME
COMMANDS=$WORK/commands
GAME=$WORK/twin
printf '#!/bin/sh\n# The test twin, following the commands file.\nexec %q %q "$@" >%q\n' \
    "$TWIN" "$COMMANDS" "$WORK/twin.out" >"$GAME"
chmod 755 "$GAME"

# The bytes of a frame's pixels, after its PPM header: 800 x 600, 3 each.
FRAME_BYTES=$((WINDOW_WIDTH * WINDOW_HEIGHT * 3))

# commands LINE...: the twin's commands file, anew, one line each. The
# twin may run as another user (on the wayland backend): it reads the one
# and writes the report.
commands() {
    printf '%s\n' "$@" >"$COMMANDS"
    chmod 644 "$COMMANDS"
    : >"$WORK/twin.out"
    chmod 666 "$WORK/twin.out"
}

# add_command LINE: one more line, which the twin takes at its next pass.
add_command() { printf '%s\n' "$1" >>"$COMMANDS"; }

# wait_twin_says LINE: returns once the twin has printed LINE.
wait_twin_says() {
    local deadline=$(($(now_ms) + 60000))
    until grep -qxF "$1" "$WORK/twin.out" 2>/dev/null; do
        process_alive "$GAME_PID" || fail "the game ended before the twin said '$1'"
        (($(now_ms) < deadline)) || fail "the twin did not say '$1' within 60 s"
        sleep 0.02
    done
}

# expect_replay_frame STOP KEYS WHAT: once the twin has stopped before pass
# STOP, the window shows exactly the replay's frame after pass STOP - 1 with
# the keys held that the key script KEYS (a file) says.
expect_replay_frame() {
    local stop=$1 keys=$2 what=$3 deadline
    wait_twin_says "stopped $stop"
    "$REPLAY" --passes $((stop - 1)) --keys "$keys" --frame "$WORK/expected.ppm" || fail "rizidi-replay failed"
    deadline=$(($(now_ms) + 5000))
    for ((;;)); do
        process_alive "$GAME_PID" || fail "$what: the game ended at its stop before pass $stop"
        capture "$WORK/frame.ppm"
        cmp -s <(tail -c "$FRAME_BYTES" "$WORK/frame.ppm") <(tail -c "$FRAME_BYTES" "$WORK/expected.ppm") && break
        if (($(now_ms) >= deadline)); then
            fail "$what: before pass $stop the window shows $("$FRAME_CHECK" locate "$WORK/frame.ppm"), not the replay's $("$FRAME_CHECK" locate "$WORK/expected.ppm") of $(tr '\n' ' ' <"$keys")"
        fi
        sleep 0.05
    done
}

# press_back_and_expect_exit PAD: Back on that pad ends the game with status
# 0 within a second, with nothing on its standard error stream.
press_back_and_expect_exit() {
    add_command "+0 press $1 back"
    wait_game_end 1000
    ((GAME_STATUS == 0)) || fail "the game ended with status $GAME_STATUS after Back, not 0"
    [[ ! -s $WORK/game.err ]] || fail "the game wrote to its standard error"
}
