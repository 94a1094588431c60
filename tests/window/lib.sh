# Shared by the window tests: a private X server per test, the game started
# on it, its window found, captured and typed into, and its end awaited.
# Every wait polls for its condition up to a deadline.
#
# A test script sources this with its arguments: the paths of rizidi,
# rizidi-replay, window_request and frame_check, then its own.

set -euo pipefail

if (($# < 4)); then
    echo "usage: $0 RIZIDI RIZIDI_REPLAY WINDOW_REQUEST FRAME_CHECK [ARGS...]" >&2
    exit 2
fi
GAME=$1 REPLAY=$2 WINDOW_REQUEST=$3 FRAME_CHECK=$4
shift 4

WINDOW_WIDTH=800
WINDOW_HEIGHT=600
DOT_START_X=391 # the player's start, (-9, -9), seen from the camera's start, (-400, -300)
DOT_START_Y=291
BLOCKS_START_X=8 # the outline of the block at world x 0 lies at screen x 400, 400 mod 98 = 8
BLOCKS_START_Y=6 # and at screen y 300, 300 mod 98 = 6
DOT_RIGHT_LIMIT=560 # the camera follows once the player is further right than this on screen

WORK=$(mktemp -d "${TMPDIR:-/tmp}/rizidi-window.XXXXXX")
XVFB_PID=
WM_PID=
GAME_PID=
WINDOW=
SCREEN_WIDTH=
SCREEN_HEIGHT=

fail() {
    echo "FAIL: $*" >&2
    if [[ -n $GAME_PID && -s $WORK/game.err ]]; then
        echo "the game's standard error:" >&2
        cat -A "$WORK/game.err" >&2
    fi
    exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/../frames.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/xvfb.sh"

cleanup() {
    local status=$?
    if [[ -n $GAME_PID ]] && process_alive "$GAME_PID"; then
        { kill -KILL "$GAME_PID" && wait "$GAME_PID"; } 2>/dev/null || true
    fi
    if [[ -n $WM_PID ]] && process_alive "$WM_PID"; then
        kill -TERM "$WM_PID" 2>/dev/null || true
        wait "$WM_PID" 2>/dev/null || true
    fi
    if [[ -n $XVFB_PID ]] && process_alive "$XVFB_PID"; then
        kill -TERM "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$WORK"
    exit "$status"
}
trap cleanup EXIT

for tool in Xvfb xdotool xwininfo xprop import; do
    command -v "$tool" >/dev/null || fail "the window tests need '$tool' (scripts/setup.sh --test installs it)"
done

# start_xvfb WIDTHxHEIGHT: a private X server of that screen.
start_xvfb() {
    SCREEN_WIDTH=${1%x*} SCREEN_HEIGHT=${1#*x}
    xvfb_start "${1}x24" "$WORK/xvfb.log" 2>"$WORK/xvfb.err" || fail "$(cat "$WORK/xvfb.err")"
    export DISPLAY=$XVFB_DISPLAY
    unset WAYLAND_DISPLAY
    [[ -z ${RIZIDI_WINDOW_MANAGER:-} ]] || start_window_manager
}

# stop_xvfb: ends the window manager, if any, and the X server, so that a
# test may start another of a different screen. Under Wine (WINEPREFIX set)
# the prefix's processes end first: they keep to the display they first met.
stop_xvfb() {
    local pid
    if [[ -n ${WINEPREFIX:-} ]]; then
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
    fi
    for pid in "$WM_PID" "$XVFB_PID"; do
        [[ -n $pid ]] || continue
        kill -TERM "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    WM_PID= XVFB_PID=
}

# start_window_manager: the window manager that RIZIDI_WINDOW_MANAGER names
# (a command line), for the platforms that behave as on a desktop only under
# one; returns once it manages the screen. Without it the X server is bare.
start_window_manager() {
    local manager deadline=$(($(now_ms) + 60000))
    read -r -a manager <<<"$RIZIDI_WINDOW_MANAGER"
    "${manager[@]}" >"$WORK/wm.log" 2>&1 &
    WM_PID=$!
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        process_alive "$WM_PID" || fail "the window manager '$RIZIDI_WINDOW_MANAGER' did not start: $(cat "$WORK/wm.log")"
        (($(now_ms) < deadline)) || fail "the window manager '$RIZIDI_WINDOW_MANAGER' did not take the screen within 60 s"
        sleep 0.02
    done
    # It manages the screen once it shows a window that asks to be shown. A
    # window that asks while it is still starting (slow the first time, with
    # no font cache yet) can be left unshown for good, and SDL then waits for
    # ever for the game's window to show: a window of another program's is
    # shown and closed again until one shows.
    until timeout 2 "$WINDOW_REQUEST" decoy </dev/null >/dev/null 2>&1; do
        process_alive "$WM_PID" || fail "the window manager '$RIZIDI_WINDOW_MANAGER' ended: $(cat "$WORK/wm.log")"
        (($(now_ms) < deadline)) || fail "the window manager '$RIZIDI_WINDOW_MANAGER' showed no window within 60 s"
    done
}

# start_game [ENV ASSIGNMENTS...]: the game in the background, its output kept.
start_game() {
    env -u SDL_VIDEODRIVER "$@" "$GAME" >"$WORK/game.out" 2>"$WORK/game.err" &
    GAME_PID=$!
    GAME_START_MS=$(now_ms)
    WINDOW=
}

# wait_window: the game's window once it is mapped; sets WINDOW and the
# window's screen position WINDOW_X, WINDOW_Y.
wait_window() {
    local deadline=$(($(now_ms) + 15000))
    until WINDOW=$(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n1) && [[ -n $WINDOW ]]; do
        process_alive "$GAME_PID" || fail "the game ended before its window showed"
        (($(now_ms) < deadline)) || fail "no window of the game showed within 15 s"
        sleep 0.02
    done
    WINDOW_SHOWN_MS=$(now_ms)
    local info
    info=$(xwininfo -id "$WINDOW")
    WINDOW_X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    WINDOW_Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
}

# capture FILE: the window's picture as an 8-bit binary PPM.
capture() {
    import -window "$WINDOW" -depth 8 "ppm:$1" 2>"$WORK/import.err" || fail "cannot capture the window: $(cat "$WORK/import.err")"
}

# window_shown: whether the game's window is mapped and viewable.
window_shown() { xwininfo -id "$WINDOW" | grep -q 'Map State: IsViewable'; }

# point_at_window: keyboard input goes where the pointer is while the focus
# follows the pointer, as it does on a bare X server.
point_at_window() { move_pointer $((WINDOW_X + WINDOW_WIDTH / 2)) $((WINDOW_Y + WINDOW_HEIGHT / 2)); }

# show_game [ENV ASSIGNMENTS...]: the game started, its window mapped, its
# first frame seen and the pointer over it, ready for keys.
show_game() {
    start_game "$@"
    wait_window
    wait_frame
    point_at_window
}

# wait_new_frame FILE: a capture into FILE that differs from the one in FILE
# now, so that a frame was shown since; the cars move in every frame.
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

# wait_until_ms T: returns once now_ms has reached T.
wait_until_ms() { until (($(now_ms) >= $1)); do sleep 0.05; done; }

# move_pointer X Y: returns once the pointer is there.
move_pointer() {
    local deadline=$(($(now_ms) + 5000))
    xdotool mousemove "$1" "$2"
    until [[ $(xdotool getmouselocation) == "x:$1 y:$2 "* ]]; do
        (($(now_ms) < deadline)) || fail "the pointer did not move to ($1, $2)"
        sleep 0.01
    done
}

# press_escape_and_expect_exit: Escape ends the game with status 0 within a
# second, with nothing on its standard streams.
press_escape_and_expect_exit() {
    local sent
    xdotool key Escape
    sent=$(now_ms)
    wait_game_end 1000
    ((GAME_STATUS == 0)) || fail "the game ended with status $GAME_STATUS after Escape, not 0"
    [[ ! -s $WORK/game.err ]] || fail "the game wrote to its standard error"
    [[ ! -s $WORK/game.out ]] || fail "the game wrote to its standard output: $(head -c 200 "$WORK/game.out")"
    ESCAPE_TO_END_MS=$((GAME_END_MS - sent))
}

# escape_cycles N: N start-and-Escape cycles in a row, each ending with status
# 0 within a second, Escape pressed as soon as the window shows (often still
# in the warm-up) or, every other cycle, once the first frame is there.
escape_cycles() {
    local cycle escape_after slowest=0
    for ((cycle = 1; cycle <= $1; ++cycle)); do
        start_game
        wait_window
        point_at_window
        if ((cycle % 2 == 0)); then wait_frame; fi
        escape_after=$(($(now_ms) - GAME_START_MS))
        press_escape_and_expect_exit
        echo "cycle $cycle: Escape $escape_after ms after the start, the end $ESCAPE_TO_END_MS ms after the Escape"
        ((ESCAPE_TO_END_MS > slowest)) && slowest=$ESCAPE_TO_END_MS
    done
    echo "$1 start-and-Escape cycles ended with status 0, the slowest $slowest ms after its Escape"
}

rss_kib() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$1/status"; }
