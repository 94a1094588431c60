# Sourced: the words every window harness shares, the window tests'
# (window.sh) and the desktop tests' (tests/desktops/lib.sh), above the
# words each backend gives (start_game, wait_window, capture, key,
# point_at_window...). The caller sets WORK, GAME_PID, REPLAY, FRAME_CHECK,
# BACKEND_NAME (what a skip is said to be on) and BACKEND_LACKS (the words the
# backend lacks, each with why); backend_fail_details, where defined, tells
# more when a check fails.
#
#   fail WHY...                   the check failed: WHY and the game's
#                                 standard error, status 1
#   has WORD, can WORD WHAT       whether the backend has WORD; can prints
#                                 "skipped on BACKEND: WHAT (why)" when not
#   show_game [ENV...]            started, shown, its first frame seen, ready
#                                 for keys
#   wait_new_frame FILE           a capture into FILE that differs from FILE's
#   wait_until_ms T               returns once now_ms has reached T
#   expect_quiet_end STATUS ERR   the game's end, its status and its streams
#   press_escape_and_expect_exit  Escape ends it within a second, quietly
#   headless_frame FILE PASSES [KEY SCRIPT LINES...]  the replay tool's frame

fail() {
    echo "FAIL: $*" >&2
    if [[ -n ${GAME_PID:-} && -s $WORK/game.err ]]; then
        echo "the game's standard error:" >&2
        cat -A "$WORK/game.err" >&2
    fi
    if declare -F backend_fail_details >/dev/null; then backend_fail_details >&2; fi
    exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"
source "$(dirname "${BASH_SOURCE[0]}")/frames.sh"

has() { [[ -z ${BACKEND_LACKS[$1]:-} ]]; }

can() {
    [[ -z ${BACKEND_LACKS[$1]:-} ]] && return 0
    echo "skipped on $BACKEND_NAME: $2 (${BACKEND_LACKS[$1]})"
    return 1
}

show_game() {
    start_game "$@"
    wait_window
    wait_frame
    point_at_window
}

# The cars move in every frame, so a capture that differs shows a new one.
wait_new_frame() {
    local deadline=$(($(now_ms) + 5000))
    cp "$1" "$WORK/last-seen.ppm"
    for ((;;)); do
        capture "$1"
        cmp -s "$1" "$WORK/last-seen.ppm" || return 0
        process_alive "$GAME_PID" || fail "the game ended"
        (($(now_ms) < deadline)) || fail "the window showed no new frame within 5 s"
        sleep 0.01
    done
}

wait_until_ms() { until (($(now_ms) >= $1)); do sleep 0.05; done; }

# expect_quiet_end STATUS EXPECTED_STDERR: the game ended with STATUS, wrote
# nothing to its standard output and exactly EXPECTED_STDERR to its standard
# error stream.
expect_quiet_end() {
    ((GAME_STATUS == $1)) || fail "the game ended with status $GAME_STATUS, not $1"
    [[ ! -s $WORK/game.out ]] || fail "the game wrote to its standard output: $(head -c 200 "$WORK/game.out")"
    printf '%s' "$2" >"$WORK/expected.err"
    cmp -s "$WORK/game.err" "$WORK/expected.err" ||
        fail "the game's standard error is '$(cat -A "$WORK/game.err")', not '$(cat -A "$WORK/expected.err")'"
}

# press_escape_and_expect_exit: Escape ends the game with status 0 within a
# second, with nothing on its standard streams; sets ESCAPE_TO_END_MS.
press_escape_and_expect_exit() {
    local sent
    key Escape
    sent=$(now_ms)
    wait_game_end 1000
    expect_quiet_end 0 ""
    ESCAPE_TO_END_MS=$((GAME_END_MS - sent))
}

headless_frame() {
    local file=$1 passes=$2
    shift 2
    printf '%s\n' "$@" >"$WORK/keys.txt"
    "$REPLAY" --passes "$passes" --keys "$WORK/keys.txt" --frame "$file" || fail "rizidi-replay failed"
}
