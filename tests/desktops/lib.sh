# Shared by the desktop tests (tests/desktops/run.sh): the game run on a
# headless compositor, mutter, KWin or Weston, through its Xwayland or
# natively, and what the cases say to it in a few words, each desktop and way
# with its own implementation of them (tests/desktops/xwayland.sh and
# native_*.sh):
#
#   game_start [ENV...]   the game started on the compositor, the way's driver
#   show_game [ENV...]    the same, then its window and first frame awaited
#   key_tap KEY...        keys typed together (X keysym names: Escape, F11,
#                         Right, Alt_L, F4), key_press KEY, key_release KEY
#   capture FILE          the window's 800 x 600 picture
#   shown FILE            what the game shows: the window's picture, or in
#                         full screen the whole screen
#   window_geometry       sets WINDOW_X, WINDOW_Y (the picture's top-left on
#                         the screen), WINDOW_WIDTH, WINDOW_HEIGHT
#   window_title          prints the window's title
#   close_request         asks the window to close as the desktop's close
#                         button or Alt+F4 does
#   kill_display          kills the compositor
#
# A way lists in WORDS the words it has, and in WHY_NOT why it lacks the
# others; a case names the words it needs, and is skipped, with why, where one
# is lacking.

set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../harness/wait.sh"

SCREEN_WIDTH=1920
SCREEN_HEIGHT=1080
FRAME_WIDTH=800
FRAME_HEIGHT=600
GAME_PID=
KEYS_PID=
KEYS_SENT=0
declare -A WORDS WHY_NOT
WHY_NOT[noseat]="the compositor offers a seat: the case is that of a compositor without one"

fail() {
    echo "FAIL: $*" >&2
    if [[ -n ${GAME_PID:-} && -s $WORK/game.err ]]; then
        echo "the game's standard error:" >&2
        cat -A "$WORK/game.err" >&2
    fi
    exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/../harness/frames.sh"

# end_process PID SIGNAL: ends one of our own processes, if it still runs, and reaps it.
end_process() {
    if [[ -n $1 ]] && process_alive "$1"; then kill "-$2" "$1" 2>/dev/null || true; fi
    [[ -n $1 ]] && wait "$1" 2>/dev/null || true
}

# game_start [ENV...]: the game in a clean environment, the compositor's and
# the way's, with the sanitizers' options where they are set.
SANITIZER_ENV=()
for variable in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS TSAN_OPTIONS; do
    [[ -z ${!variable:-} ]] || SANITIZER_ENV+=("$variable=${!variable}")
done
game_start() {
    env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$WORK" "${SANITIZER_ENV[@]}" "${COMPOSITOR_ENV[@]}" "${WAY_ENV[@]}" "$@" \
        "$GAME" >"$WORK/game.out" 2>"$WORK/game.err" &
    GAME_PID=$!
    WINDOW=
}

# on_desktop COMMAND...: runs a tool as a client of the compositor.
on_desktop() { env "${COMPOSITOR_ENV[@]}" "$@"; }

# keys_helper_start COMMAND...: a program that types what it reads, a command
# a line, and answers "ok" to each (tests/desktops/mutter_keys.py, kwin_keys);
# returns once it says "ready".
keys_helper_start() {
    rm -f "$WORK/keys.in"
    mkfifo "$WORK/keys.in"
    on_desktop "$@" <"$WORK/keys.in" >"$WORK/keys.out" 2>"$WORK/keys.err" &
    KEYS_PID=$!
    exec 7>"$WORK/keys.in"
    KEYS_SENT=0
    wait_until 10 "the key helper to be ready" grep -qx ready "$WORK/keys.out" ||
        fail "the key helper did not start: $(cat "$WORK/keys.err")"
}
keys_helper_answered() { (($(grep -cx ok "$WORK/keys.out") >= KEYS_SENT)); }
keys_helper_send() {
    echo "$*" >&7
    KEYS_SENT=$((KEYS_SENT + 1))
    wait_until 5 "the key helper to type '$*'" keys_helper_answered || fail "cannot type: $(cat "$WORK/keys.err")"
}
keys_helper_stop() {
    [[ -n $KEYS_PID ]] || return 0
    exec 7>&-
    end_process "$KEYS_PID" TERM
    KEYS_PID=
}

# show_game [ENV...]: the game started, its window shown and its first frame seen.
show_game() {
    game_start "$@"
    wait_window
    wait_frame
}

# The replay tool's frame after PASSES passes, with the keys the lines hold.
headless_frame() {
    local file=$1 passes=$2
    shift 2
    printf '%s\n' "$@" >"$WORK/keys.txt"
    "$REPLAY" --passes "$passes" --keys "$WORK/keys.txt" --frame "$file" || fail "rizidi-replay failed"
}

# expect_quiet_end STATUS EXPECTED_STDERR
expect_quiet_end() {
    ((GAME_STATUS == $1)) || fail "the game ended with status $GAME_STATUS, not $1"
    [[ ! -s $WORK/game.out ]] || fail "the game wrote to its standard output: $(head -c 200 "$WORK/game.out")"
    printf '%s' "$2" >"$WORK/expected.err"
    cmp -s "$WORK/game.err" "$WORK/expected.err" ||
        fail "the game's standard error is '$(cat -A "$WORK/game.err")', not '$(cat -A "$WORK/expected.err")'"
}

# wait_geometry "X Y WIDTH HEIGHT" WHAT: the window takes that place within 10 s.
geometry_now() {
    window_geometry 2>/dev/null || return 1
    [[ "$WINDOW_X $WINDOW_Y $WINDOW_WIDTH $WINDOW_HEIGHT" == "$1" ]]
}
wait_geometry() {
    wait_until 10 "the window at $1 $2" geometry_now "$1" ||
        fail "$2: the window is at $WINDOW_X $WINDOW_Y $WINDOW_WIDTH $WINDOW_HEIGHT, not $1"
}

# game_cleanup: ends what a case started.
game_cleanup() {
    keys_helper_stop
    end_process "$GAME_PID" KILL
    GAME_PID=
}
