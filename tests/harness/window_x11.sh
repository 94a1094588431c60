# The window tests' words on X (tests/harness/window.sh): a private Xvfb per
# display, xdotool's keys, ImageMagick's captures, window_request's focus,
# NumLock and close requests. On the wine backend the game is a Windows
# program under Wine (its stand-in script runs it in the prefix WINEPREFIX
# names) with openbox managing the screen, unless RIZIDI_WINDOW_MANAGER names
# another: without a window manager Wine takes 2 s to close a window and
# reports no change of focus.

source "$HARNESS/xvfb.sh"
source "$HARNESS/window_manager.sh"

XVFB_PID=
if [[ $RIZIDI_BACKEND == wine ]]; then
    : "${WINEPREFIX:?the wine backend runs the game in the Wine prefix that WINEPREFIX names}"
    source "$HARNESS/wine.sh"
    : "${RIZIDI_WINDOW_MANAGER:=openbox --sm-disable}"
    RIZIDI_WINDOW_TORN_FRAMES="Wine shows the top of one frame over the rest of the last at times"
    BACKEND_LACKS[signals]="Linux's signals have no Windows counterpart, and Wine does not reliably end a program on SIGTERM or SIGINT sent to it alone"
    BACKEND_LACKS[lose_display]="Wine is not Windows there: a Windows program never sees its X server go"
else
    BACKEND_LACKS[dots_per_inch]="SDL's X11 driver reads no scale from Xvfb"
    BACKEND_LACKS[terminal]="Ctrl+C in a terminal is SIGINT on Linux, the signal case"
fi
BACKEND_LACKS[scale]="Xvfb has no scale of its own"
BACKEND_LACKS[tiled]="no X window manager of these tests tiles"
BACKEND_LACKS[xwayland]="XWayland is the wayland backend's"
BACKEND_LACKS[window_kind]="no X window manager of these tests tiles"
BACKEND_LACKS[window_focused]="on a bare X server the focus follows the pointer"

backend_setup() {
    local tool
    for tool in Xvfb xdotool xwininfo xprop import; do
        command -v "$tool" >/dev/null || fail "the window tests need '$tool' (scripts/setup.sh --test installs it)"
    done
}

backend_fail_details() { :; }

backend_cleanup() { stop_display; }

start_display() {
    local screen=$1
    [[ ${2:-scale=1} == scale=1 ]] || fail "Xvfb has no scale of its own: $2"
    SCREEN_WIDTH=${screen%x*} SCREEN_HEIGHT=${screen#*x}
    xvfb_start "${screen}x24" "$WORK/xvfb.log" 2>"$WORK/xvfb.err" || fail "$(cat "$WORK/xvfb.err")"
    export DISPLAY=$XVFB_DISPLAY
    unset WAYLAND_DISPLAY
    if [[ -n ${RIZIDI_WINDOW_MANAGER:-} ]]; then
        window_manager_start "$RIZIDI_WINDOW_MANAGER" "$WORK/wm.log" "$WINDOW_REQUEST" 2>"$WORK/wm.err" ||
            fail "$(cat "$WORK/wm.err")"
    fi
}

# Under Wine the prefix's processes end first: they keep to the display they
# first met.
stop_display() {
    if [[ $RIZIDI_BACKEND == wine ]]; then
        wine_end_prefix "$WINEPREFIX"
    fi
    window_manager_stop
    if [[ -n $XVFB_PID ]]; then
        kill -TERM "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    XVFB_PID=
}

lose_display() {
    kill "-$1" "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
}

start_game() {
    env -u SDL_VIDEODRIVER "$@" "$GAME" >"$WORK/game.out" 2>"$WORK/game.err" &
    GAME_PID=$!
    GAME_START_MS=$(now_ms)
    WINDOW=
}

wait_window() {
    local deadline=$(($(now_ms) + 15000))
    until WINDOW=$(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n1) && [[ -n $WINDOW ]]; do
        process_alive "$GAME_PID" || fail "the game ended before its window showed"
        (($(now_ms) < deadline)) || fail "no window of the game showed within 15 s"
        sleep 0.02
    done
    WINDOW_SHOWN_MS=$(now_ms)
    read -r WINDOW_X WINDOW_Y _ _ <<<"$(window_geometry)"
}

window_geometry() {
    xwininfo -id "$WINDOW" | sed -n 's/^ *Absolute upper-left X: *//p; s/^ *Absolute upper-left Y: *//p;
        s/^ *Width: *//p; s/^ *Height: *//p' | paste -sd' '
}

# capture_window_pixels FILE: the whole window, in the screen's pixels.
capture_window_pixels() {
    import -window "$WINDOW" -depth 8 "ppm:$1" 2>"$WORK/import.err" || fail "cannot capture the window: $(cat "$WORK/import.err")"
}

capture() { capture_window_pixels "$1"; }

# capture_screen FILE: the whole screen, in its own pixels.
capture_screen() {
    import -window root -depth 8 "ppm:$1" 2>"$WORK/import.err" || fail "cannot capture the screen: $(cat "$WORK/import.err")"
}

window_shown() { xwininfo -id "$WINDOW" | grep -q 'Map State: IsViewable'; }

window_title() { xdotool getwindowname "$WINDOW"; }

size_hints() { xprop -id "$WINDOW" WM_NORMAL_HINTS; }

# title_properties: the window's title as X keeps it, WM_NAME and
# _NET_WM_NAME, as xprop prints them, a line each.
title_properties() { xprop -id "$WINDOW" WM_NAME _NET_WM_NAME; }

# resize_window WIDTH HEIGHT: as another program would; returns once done.
resize_window() {
    local deadline=$(($(now_ms) + 5000))
    xdotool windowsize "$WINDOW" "$1" "$2"
    until [[ $(window_geometry) == *" $1 $2" ]]; do
        (($(now_ms) < deadline)) || fail "the window was not resized to $1 x $2"
        sleep 0.02
    done
}

# set_dots_per_inch N: Windows' display settings' scale (N 96ths), for the
# programs started after, on the wine backend.
set_dots_per_inch() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >"$WORK/reg.log" 2>&1 ||
        fail "cannot set the dots per inch: $(cat "$WORK/reg.log")"
}

screen_state() { xwininfo -root | grep -E '^ *(Width|Height|Depth):'; }

key() {
    local delay=12
    if [[ $1 == --delay ]]; then
        delay=$2
        shift 2
    fi
    xdotool key --delay "$delay" "$@"
}
key_down() { xdotool keydown "$@"; }
key_up() { xdotool keyup "$@"; }

# Keyboard input goes where the pointer is while the focus follows the
# pointer, as it does on a bare X server.
point_at_window() { move_pointer $((WINDOW_X + WINDOW_WIDTH / 2)) $((WINDOW_Y + WINDOW_HEIGHT / 2)); }

# move_pointer X Y: returns once the pointer is there.
move_pointer() {
    local deadline=$(($(now_ms) + 5000))
    xdotool mousemove "$1" "$2"
    until [[ $(xdotool getmouselocation) == "x:$1 y:$2 "* ]]; do
        (($(now_ms) < deadline)) || fail "the pointer did not move to ($1, $2)"
        sleep 0.01
    done
}

# button_down, button_up: the pointer's first button pressed, let go.
button_down() { xdotool mousedown 1; }
button_up() { xdotool mouseup 1; }

close_request() { "$WINDOW_REQUEST" close "$WINDOW" "$1" || fail "cannot send a close request"; }

numlock() { "$WINDOW_REQUEST" numlock "$1" || fail "cannot turn NumLock $1"; }

# focus_to none|root|pointer-root|WINDOW
focus_to() {
    local to=$1
    [[ $to == root ]] && to=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
    "$WINDOW_REQUEST" focus "$to" || fail "cannot give the focus to $1"
}

# start_decoy: another program's window shown; sets DECOY, its id.
# stop_decoy: closes it.
start_decoy() {
    rm -f "$WORK/decoy.in"
    mkfifo "$WORK/decoy.in"
    "$WINDOW_REQUEST" decoy <"$WORK/decoy.in" >"$WORK/decoy.id" &
    exec {DECOY_IN}>"$WORK/decoy.in"
    local deadline=$(($(now_ms) + 5000))
    until DECOY=$(grep -m1 -x '0x[0-9a-f]*' "$WORK/decoy.id"); do
        (($(now_ms) < deadline)) || fail "the other program's window did not show"
        sleep 0.02
    done
}
stop_decoy() {
    exec {DECOY_IN}>&-
    rm -f "$WORK/decoy.in"
}
