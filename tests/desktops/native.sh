# The desktop tests' words on a compositor natively (see lib.sh): the game on
# SDL's Wayland driver. The Wayland protocol tells no client where another's
# window lies, nor its title: the window is found in a capture of the whole
# screen by its dot, which shows where the replay's frame has it, so its place
# is known while the game has not been steered (window_geometry reports the
# picture's 800 x 600 there once the capture shows the replay's frame).
# Each compositor's own file (native_mutter.sh, native_kwin.sh) gives the keys
# and the screen.

WAY_ENV=(SDL_VIDEODRIVER=wayland)
BACKEND_LACKS[title]="the compositor tells no other client a window's title"
BACKEND_LACKS[place]="a Wayland client cannot place its own window: the compositor alone does"

wait_window() {
    wait_until 15 "the game's picture on the screen" window_geometry ||
        fail "no picture of the game showed within 15 s$(process_alive "$GAME_PID" || echo ': the game ended')"
}

# window_geometry: the picture's place, from the dot, once the picture there
# is the replay's frame off the lane lines (IDLE_FRAME, the replay's after
# 4000 passes).
window_geometry() {
    local x y
    screen "$WORK/screen.ppm" || return 1
    read -r x y < <("$SCREEN_DOT" "$WORK/screen.ppm" 2>/dev/null) || return 1
    WINDOW_X=$((x - START_DOT_X)) WINDOW_Y=$((y - START_DOT_Y))
    ((WINDOW_X >= 0 && WINDOW_Y >= 0)) || return 1
    crop_screen "$WORK/screen.ppm" "$WORK/window.ppm" || return 1
    "$FRAME_CHECK" same-off-lanes "$WORK/window.ppm" "${IDLE_FRAME:-$WORK/expected.ppm}" >/dev/null 2>&1 || return 1
    WINDOW_WIDTH=$FRAME_WIDTH WINDOW_HEIGHT=$FRAME_HEIGHT
}

crop_screen() {
    convert "$1" -crop "${FRAME_WIDTH}x$FRAME_HEIGHT+$WINDOW_X+$WINDOW_Y" +repage -depth 8 "ppm:$2"
}

window_shown() { process_alive "$GAME_PID"; }

# The compositor gives the new window the focus.
point_at_window() { :; }

# A native close request comes from the compositor's own binding, Alt+F4;
# that it reached the game shows in libwayland's log of the events the game
# took (WAYLAND_DEBUG, which the case starts the game with).
CLOSE_ENV=(WAYLAND_DEBUG=client)
close_request() {
    key Alt_L+F4
    wait_until 5 "the compositor's close request in the game's Wayland log" \
        grep -q 'xdg_toplevel@[0-9]*\.close()' "$WORK/game.err"
}

capture() {
    screen "$WORK/screen.ppm" || fail "cannot capture the screen"
    crop_screen "$WORK/screen.ppm" "$1" || fail "cannot cut the window out of the screen"
}
shown() {
    if [[ ${SHOWN:-window} == window ]]; then capture "$1"; else screen "$1" || fail "cannot capture the screen"; fi
}

# key KEY...: each typed in turn, a chord (Alt_L+F4) its keys together.
key() {
    local chord codes name names
    keys_ready
    for chord in "$@"; do
        IFS=+ read -r -a names <<<"$chord"
        codes=()
        for name in "${names[@]}"; do codes+=("${KEY_CODES[$name]}"); done
        keys_helper_send tap "${codes[@]}"
    done
}
key_down() {
    keys_ready
    keys_helper_send press "${KEY_CODES[$1]}"
}
key_up() {
    keys_ready
    keys_helper_send release "${KEY_CODES[$1]}"
}
keys_ready() { [[ -n $KEYS_PID ]] || keys_helper_start "${KEYS_HELPER[@]}"; }
