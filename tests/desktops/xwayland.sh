# The desktop tests' words through a compositor's Xwayland (see lib.sh): the
# game on SDL's X11 driver, the window found, measured, captured and typed
# into with the X tools, as a player's X programs would be.

WAY_ENV=(SDL_VIDEODRIVER=x11)
# Weston through its X11 backend, whose seat is a player's keyboard and
# pointer (tests/harness/weston.sh): without one its X window manager never
# gives an X window the focus.
WESTON_SEAT=1

way_begin() { :; }
way_end() { :; }

wait_window() {
    wait_until 15 "the game's window" find_window ||
        fail "no window of the game showed within 15 s$(process_alive "$GAME_PID" || echo ': the game ended')"
    window_geometry
}
find_window() {
    WINDOW=$(on_desktop xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n1)
    [[ -n $WINDOW ]]
}

# A window the game made anew (back from full screen under Weston) is found
# again.
window_geometry() {
    local info
    info=$(on_desktop xwininfo -id "$WINDOW" 2>/dev/null) ||
        { find_window && info=$(on_desktop xwininfo -id "$WINDOW"); } || return 1
    WINDOW_X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    WINDOW_Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    WINDOW_WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
    WINDOW_HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

window_shown() { on_desktop xwininfo -id "$WINDOW" | grep -q 'Map State: IsViewable'; }

# The window's own pixels, whatever its size: in full screen the whole screen.
shown() {
    on_desktop import -window "$WINDOW" -depth 8 "ppm:$1" 2>"$WORK/import.err" ||
        fail "cannot capture the window: $(cat "$WORK/import.err")"
}
capture() { shown "$1"; }

# The compositors give the new window the focus. Keys go through Weston's
# seat where it has one, as a player's do; elsewhere XTEST types them into
# the X server. Neither needs the pointer on the window.
point_at_window() { :; }
typing() {
    if [[ -n ${SEAT_DISPLAY:-} ]]; then
        DISPLAY=$SEAT_DISPLAY xdotool "$@"
    else
        on_desktop xdotool "$@"
    fi
}
key() { typing key "$@"; }
key_down() { typing keydown "$@"; }
key_up() { typing keyup "$@"; }

window_title() { on_desktop xdotool getwindowname "$WINDOW"; }

CLOSE_ENV=()
close_request() { on_desktop "$WINDOW_REQUEST" close "$WINDOW"; }

# frame_extents: the decorations around the window, "LEFT RIGHT TOP BOTTOM",
# as the window manager tells them; "0 0 0 0" where it tells none.
frame_extents() {
    local extents
    extents=$(on_desktop xprop -id "$WINDOW" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
    echo "${extents:-0 0 0 0}"
}

if [[ $DESKTOP == weston ]]; then
    BACKEND_LACKS[place]="Weston ignores every move asked for an X window once made (xdotool's windowmove as much as the game's), and puts the picture of a new one right of and below where it is made by its frame's size, which it tells no client"
fi
