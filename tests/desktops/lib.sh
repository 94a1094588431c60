# Shared by the desktop tests (tests/desktops/run.sh, and the window tests'
# desktop backend, tests/harness/window_desktop.sh, which gives these words
# the window tests' names where they differ): the game run on a headless
# compositor, mutter, KWin, Weston or openbox, through its Xwayland or
# natively, and what the cases say to it in the window tests' words
# (tests/harness/words.sh: fail, can, show_game, expect_quiet_end,
# headless_frame...) over a few that each desktop and way implements
# (tests/desktops/xwayland.sh and native_*.sh):
#
#   start_game [ENV...]   the game started on the compositor, the way's driver
#   wait_window           its window, or its picture, shown
#   point_at_window       the keyboard's input goes to the window
#   key KEY...            keys typed in turn, X keysym names, a chord joined
#                         by + (Escape, F11, Right, Alt_L+F4); key_down KEY,
#                         key_up KEY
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
# A way lists in BACKEND_LACKS the words it lacks, each with why; a case
# names the words it needs, and is skipped, with why, where one is lacking,
# and a check within a case that a way cannot make says so through `can`.

set -euo pipefail

SCREEN_WIDTH=1920
SCREEN_HEIGHT=1080
FRAME_WIDTH=800
FRAME_HEIGHT=600
GAME_PID=
KEYS_PID=
BACKEND_NAME="$DESKTOP $WAY"
declare -A BACKEND_LACKS=([noseat]="the compositor offers a seat: the case is that of a compositor without one")
# The compositor the no_seat case meets: the one kept for every case, unless
# a way starts one without a seat for it.
no_seat_compositor() { :; }

source "$(dirname "${BASH_SOURCE[0]}")/../harness/words.sh"

# end_process PID SIGNAL: ends one of our own processes, if it still runs, and reaps it.
end_process() {
    if [[ -n $1 ]] && process_alive "$1"; then kill "-$2" "$1" 2>/dev/null || true; fi
    [[ -n $1 ]] && wait "$1" 2>/dev/null || true
}

# start_game [ENV...]: the game in a clean environment, the compositor's and
# the way's, with the sanitizers' options where they are set.
SANITIZER_ENV=()
for variable in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS TSAN_OPTIONS; do
    [[ -z ${!variable:-} ]] || SANITIZER_ENV+=("$variable=${!variable}")
done
start_game() {
    env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$WORK" "${SANITIZER_ENV[@]}" "${COMPOSITOR_ENV[@]}" "${WAY_ENV[@]}" "$@" \
        "$GAME" >"$WORK/game.out" 2>"$WORK/game.err" &
    GAME_PID=$!
    GAME_START_MS=$(now_ms)
    WINDOW=
}

# on_desktop COMMAND...: runs a tool as a client of the compositor.
on_desktop() { env "${COMPOSITOR_ENV[@]}" "$@"; }

# keys_helper_start COMMAND...: a program that types what it reads, a command
# a line, and answers "ok" to each (tests/desktops/mutter_keys.py, kwin_keys);
# returns once it says "ready". With KEYS_KEPT set it outlives each case's
# game (a way starts it in way_begin and stops it in way_end), and the cases,
# each in a subshell, count its answers in its output.
# Its files are in KEYS_DIR.
KEYS_KEPT=
keys_helper_start() {
    KEYS_DIR=$WORK
    rm -f "$KEYS_DIR/keys.in"
    mkfifo "$KEYS_DIR/keys.in"
    on_desktop "$@" <"$KEYS_DIR/keys.in" >"$KEYS_DIR/keys.out" 2>"$KEYS_DIR/keys.err" &
    KEYS_PID=$!
    exec 7>"$KEYS_DIR/keys.in"
    wait_until 10 "the key helper to be ready" grep -qx ready "$KEYS_DIR/keys.out" ||
        fail "the key helper did not start: $(cat "$KEYS_DIR/keys.err")"
}
keys_helper_answered() { (($(grep -cx ok "$KEYS_DIR/keys.out") >= $1)); }
keys_helper_send() {
    local answers
    answers=$(grep -cx ok "$KEYS_DIR/keys.out") || true
    echo "$*" >&7
    wait_until 5 "the key helper to type '$*'" keys_helper_answered $((answers + 1)) ||
        fail "cannot type: $(cat "$KEYS_DIR/keys.err")"
}
keys_helper_stop() {
    [[ -n $KEYS_PID ]] || return 0
    exec 7>&-
    end_process "$KEYS_PID" TERM
    KEYS_PID=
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
    [[ -n $KEYS_KEPT ]] || keys_helper_stop
    end_process "$GAME_PID" KILL
    GAME_PID=
}
