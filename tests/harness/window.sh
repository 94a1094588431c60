# The words the window tests are written in, the same on every backend, which
# RIZIDI_BACKEND chooses:
#   x11      a private Xvfb per test, bare, or with the window manager that
#            RIZIDI_WINDOW_MANAGER names (a command line) (window_x11.sh);
#   wine     the same with openbox, the game a Windows program under Wine in
#            the prefix that WINEPREFIX names (window_x11.sh);
#   wayland  a private headless sway per test (window_wayland.sh);
#   desktop  the desktop that tests/desktops/run.sh keeps for its cases,
#            mutter, KWin, Weston or openbox, through Xwayland or natively
#            (window_desktop.sh).
# Every wait polls for its condition up to a deadline.
# The words below that every backend shares, fail, can, show_game,
# expect_quiet_end, headless_frame and the rest, are words.sh's, which the
# desktop tests (tests/desktops/) speak too.
#
# A test script sources this with its arguments: the paths of rizidi,
# rizidi-replay, window_request and frame_check, then its own.
#
#   start_display WxH [scale=N]  a display of its own, of W x H device pixels
#                                at the scale N (default 1); SCREEN_WIDTH and
#                                SCREEN_HEIGHT, in the display's own pixels
#   stop_display                 ends it, so that a test may start another
#   lose_display SIGNAL          the display server ended by SIGNAL
#   start_game [ENV...]          the game in the background, its output kept
#   wait_window                  its window shown; WINDOW_X, WINDOW_Y: the
#                                drawing area's top-left on the screen
#   show_game [ENV...]           started, shown, its first frame seen (which
#                                sets DOT_X and the rest, see frames.sh) and
#                                ready for keys
#   capture FILE                 the 800 x 600 pixels at the drawing area's
#                                top-left, as an 8-bit binary PPM
#   window_shown                 whether the window is still shown
#   window_geometry              "X Y WIDTH HEIGHT" of the drawing area
#   window_title                 the window's title
#   key [--delay MS] KEY...      KEYs typed, in xdotool's names (Right, KP_6,
#                                alt+Return), MS apart (default 12)
#   key_down KEY..., key_up KEY...  held down, and let go in the same order
#   point_at_window              the keyboard's input goes to the window
#   close_request COUNT          COUNT requests to close the window, as its
#                                close button sends
# Words that only some backends have; `can WORD WHAT` tells, and prints
# "skipped on BACKEND: WHAT (why)" when it cannot:
#   numlock on|off               NumLock locked or not
#   focus_to none|root|pointer-root|WINDOW   the keyboard focus moved
#   move_pointer X Y             the pointer there
#   size_hints                   the window's size hints, as xprop prints them
#   window_kind                  floating or tiled, as the compositor has it
#   window_focused               whether the compositor gives it the focus
#   screen_state                 the screen's modes, to compare before and after
#   title_properties             the title's X properties, WM_NAME, _NET_WM_NAME
#   resize_window W H            the window resized, as another program would
#   set_dots_per_inch N          Windows' scale for the programs started after
#   scale, tiled, xwayland       start_display's options of those names
#   signals, terminal            the game ended by a signal, or by Ctrl+C in
#                                its terminal
#   lose_display                 the display server may go
#   steady_memory                the game's memory a measure of its own

set -euo pipefail

if (($# < 4)); then
    echo "usage: $0 RIZIDI RIZIDI_REPLAY WINDOW_REQUEST FRAME_CHECK [ARGS...]" >&2
    exit 2
fi
GAME=$1 REPLAY=$2 WINDOW_REQUEST=$3 FRAME_CHECK=$4
shift 4
RIZIDI_BACKEND=${RIZIDI_BACKEND:-x11}
HARNESS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

WINDOW_WIDTH=800
WINDOW_HEIGHT=600
DOT_START_X=391 # the player's start, (-9, -9), seen from the camera's start, (-400, -300)
DOT_START_Y=291
BLOCKS_START_X=8 # the outline of the block at world x 0 lies at screen x 400, 400 mod 98 = 8
BLOCKS_START_Y=6 # and at screen y 300, 300 mod 98 = 6
DOT_RIGHT_LIMIT=560 # the camera follows once the player is further right than this on screen
LOST_LINE=$'rizidi: the display connection was lost\n'

WORK=$(mktemp -d "${TMPDIR:-/tmp}/rizidi-window.XXXXXX")
GAME_PID=
WINDOW=
SCREEN_WIDTH=
SCREEN_HEIGHT=
declare -A BACKEND_LACKS=()

BACKEND_NAME=$RIZIDI_BACKEND
source "$HARNESS/words.sh"
case $RIZIDI_BACKEND in
    x11 | wine) source "$HARNESS/window_x11.sh" ;;
    wayland) source "$HARNESS/window_wayland.sh" ;;
    desktop) source "$HARNESS/window_desktop.sh" ;;
    *)
        echo "RIZIDI_BACKEND is '$RIZIDI_BACKEND': x11, wine, wayland or desktop" >&2
        exit 2
        ;;
esac

cleanup() {
    local status=$?
    if [[ -n $GAME_PID ]] && process_alive "$GAME_PID"; then
        { kill -KILL "$GAME_PID" && wait "$GAME_PID"; } 2>/dev/null || true
    fi
    backend_cleanup
    rm -rf "$WORK"
    exit "$status"
}
trap cleanup EXIT
backend_setup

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
