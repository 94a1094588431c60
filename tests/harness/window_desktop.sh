# The window tests' words (tests/harness/window.sh) on a desktop that
# tests/desktops/run.sh started and keeps for all its cases, whose state it
# wrote to the file RIZIDI_DESKTOP_STATE names: the desktop tests' own words
# for that desktop and way (tests/desktops/lib.sh, xwayland.sh, native_*.sh)
# under the window tests' names. The desktop's screen is 1920 x 1080 for
# every case, whatever size a case asks start_display for.

: "${RIZIDI_DESKTOP_STATE:?the desktop backend runs on the desktop that tests/desktops/run.sh started}"
source "$RIZIDI_DESKTOP_STATE"
source "$HARNESS/../desktops/lib.sh"
case $WAY in
    xwayland | x11) source "$HARNESS/../desktops/xwayland.sh" ;;
    native) source "$HARNESS/../desktops/native_$DESKTOP.sh" ;;
esac
# Again: lib.sh starts with no key helper.
source "$RIZIDI_DESKTOP_STATE"
START_DOT_X=$DOT_START_X START_DOT_Y=$DOT_START_Y
IDLE_FRAME=$WORK/idle.ppm

# The ways' window_geometry sets WINDOW_X, WINDOW_Y, WINDOW_WIDTH and
# WINDOW_HEIGHT; the window tests' prints them, and WINDOW_WIDTH and
# WINDOW_HEIGHT stay the size they expect.
eval "way_$(declare -f window_geometry)"
eval "way_$(declare -f wait_window)"
window_geometry() {
    local width=$WINDOW_WIDTH height=$WINDOW_HEIGHT place
    way_window_geometry || return 1
    place="$WINDOW_X $WINDOW_Y $WINDOW_WIDTH $WINDOW_HEIGHT"
    WINDOW_WIDTH=$width WINDOW_HEIGHT=$height
    echo "$place"
}
wait_window() {
    way_wait_window >/dev/null
    WINDOW_SHOWN_MS=$(now_ms)
}

backend_setup() {
    headless_frame "$IDLE_FRAME" 4000
    # A key helper the run keeps (mutter's) takes this case's keys too.
    if [[ -n $KEYS_KEPT && -n ${KEYS_PID:-} ]]; then exec 7>"$KEYS_DIR/keys.in"; fi
}
backend_fail_details() { :; }
backend_cleanup() { [[ -n $KEYS_KEPT ]] || keys_helper_stop; }

start_display() { process_alive "$COMPOSITOR_PID" || fail "$DESKTOP is no longer running"; }
stop_display() { :; }
lose_display() { kill "-$1" "$COMPOSITOR_PID"; }

# No key the native ways type locks NumLock, so it stays off, as a new
# keyboard's is.
if [[ $WAY == native ]]; then
    BACKEND_LACKS[numlock_on]="the native ways' keyboards cannot lock NumLock"
    numlock() { [[ $1 == off ]] || fail "the native ways' keyboards cannot lock NumLock"; }
else
    numlock() { on_desktop "$WINDOW_REQUEST" numlock "$1" || fail "cannot turn NumLock $1"; }
fi

BACKEND_LACKS[window_kind]="none of these desktops tiles"
BACKEND_LACKS[window_focused]="not yet on the desktops: where their focus is is not read"
if [[ $WAY == native ]]; then
    BACKEND_LACKS[size_hints]="a Wayland window's size limits are the compositor's to tell, and it tells no other client"
    BACKEND_LACKS[title_properties]="a Wayland window has no X properties"
else
    WINDOW_PLACED_LATE="as the window manager frames it after it shows"
    size_hints() { on_desktop xprop -id "$WINDOW" WM_NORMAL_HINTS; }
    title_properties() { on_desktop xprop -id "$WINDOW" WM_NAME _NET_WM_NAME; }
    close_request() { on_desktop "$WINDOW_REQUEST" close "$WINDOW" "$1" || fail "cannot send a close request"; }
fi
