# Weston natively, through its X11 backend in an X server of its own, whose
# keyboard and pointer are its seat (tests/harness/weston.sh): keys typed
# there with xdotool reach the game through the seat, as a player's do, and
# the screen is that X server's picture of Weston's output. The no_seat case
# meets a headless Weston of its own, which has no seat.
WESTON_SEAT=1

source "$(dirname "${BASH_SOURCE[0]}")/native.sh"
unset 'BACKEND_LACKS[noseat]'
BACKEND_LACKS[close]="Weston binds no key to close a window, and a click on the title bar SDL draws itself is handled inside the game, where no log shows the request arrive"

way_begin() { :; }
way_end() { :; }

screen() { DISPLAY=$SEAT_DISPLAY import -window root -depth 8 "ppm:$1" 2>"$WORK/import.err"; }

seat() { DISPLAY=$SEAT_DISPLAY xdotool "$@"; }
key() { seat key "$@"; }
key_down() { seat keydown "$@"; }
key_up() { seat keyup "$@"; }

# The case runs in a subshell of its own: the headless Weston started there
# replaces the kept one for the case alone, and ends with it.
no_seat_compositor() {
    COMPOSITOR_HELPERS=()
    WESTON_SEAT=
    mkdir -p "$WORK/seatless"
    weston_start "$WORK/seatless" "$SCREEN_WIDTH" "$SCREEN_HEIGHT" ||
        fail "a headless Weston did not start: $(tail -n 5 "$COMPOSITOR_LOG")"
    trap 'game_cleanup; weston_stop TERM' EXIT
}
