# The window tests' words on Wayland (tests/harness/window.sh): a private
# headless sway per display (sway.sh), wtype's keys, grim's captures, and
# sway's tree for the window. The game runs as sway's unprivileged user, from
# a copy in the test's scratch folder, which that user can read wherever the
# build lies.

source "$HARNESS/sway.sh"

BACKEND_LACKS[numlock_on]="wtype's keyboard cannot lock NumLock"
BACKEND_LACKS[focus_to]="the focus given to nobody, the root window or the pointer is X's"
BACKEND_LACKS[move_pointer]="the tests' virtual keyboard has no pointer"
BACKEND_LACKS[size_hints]="a Wayland window has no size hints"
BACKEND_LACKS[title_properties]="the title is sway's, with no X properties"
BACKEND_LACKS[dots_per_inch]="sway's dense screens are its output's scale"
BACKEND_LACKS[resize_window]="a Wayland program sizes its own window"
BACKEND_LACKS[steady_memory]="SDL shows the window's surface on Wayland through GL, whose buffers come and go: over 40 switches to full screen and back the memory moves between 140 and 175 MB, with no steady growth"
BACKEND_LACKS[terminal]="Ctrl+C in a terminal is SIGINT on Linux, the signal case"

WTYPE_PID=
GAME_DRIVER=()
SCALE=1

backend_setup() {
    local missing
    if missing=$(sway_tools_missing); then
        fail "the Wayland tests need '$missing' (scripts/setup.sh --wayland installs it)"
    fi
    sway_scratch "$WORK" || fail "no scratch folder that sway's user can reach"
    if [[ $SWAY_WORK != "$WORK" ]]; then
        rm -rf "$WORK"
        WORK=$SWAY_WORK
    fi
    cp "$GAME" "$WORK/rizidi"
    chmod 755 "$WORK/rizidi"
    GAME=$WORK/rizidi
}

backend_fail_details() {
    if [[ -s ${SWAY_WORK:-}/sway.log ]]; then
        echo "sway's log, its last lines:"
        tail -n 15 "$SWAY_WORK/sway.log"
    fi
}

end_process() {
    if [[ -n $1 ]] && process_alive "$1"; then kill "-$2" "$1" 2>/dev/null || true; fi
    [[ -n $1 ]] && wait "$1" 2>/dev/null || true
}

backend_cleanup() {
    local xwayland
    end_process "$WTYPE_PID" KILL
    xwayland=$(xwayland_pid)
    end_process "$SWAY_PID" TERM
    if [[ -n $xwayland ]]; then kill -TERM "$xwayland" 2>/dev/null || true; fi
}

# start_display WxH [scale=N] [tiled] [xwayland]: tiled has sway tile the
# window though it asks to float; xwayland runs the game on sway's XWayland.
start_display() {
    local output=$1 option config=() xwayland=()
    shift
    SCALE=1 GAME_DRIVER=(SDL_VIDEODRIVER=wayland)
    for option in "$@"; do
        case $option in
            scale=*) SCALE=${option#scale=} ;;
            tiled) config+=('for_window [app_id="rizidi"] floating disable') ;;
            xwayland)
                command -v Xwayland >/dev/null || fail "the XWayland case needs 'Xwayland' (scripts/setup.sh --wayland installs it)"
                xwayland=(--xwayland)
                ;;
            *) fail "start_display: unknown option $option" ;;
        esac
    done
    ((SCALE == 1)) || config+=("output HEADLESS-1 scale $SCALE")
    OUTPUT_WIDTH=${output%x*} OUTPUT_HEIGHT=${output#*x}
    SCREEN_WIDTH=$((OUTPUT_WIDTH / SCALE)) SCREEN_HEIGHT=$((OUTPUT_HEIGHT / SCALE))
    start_sway "$output" "${xwayland[@]}" "${config[@]}" 2>"$WORK/sway.err" || fail "$(cat "$WORK/sway.err")"
    if ((${#xwayland[@]} > 0)); then GAME_DRIVER=(SDL_VIDEODRIVER=x11 DISPLAY="$X_DISPLAY"); fi
}

# stop_display: sway ended, if it still runs, and its XWayland with it.
stop_display() {
    stop_sway TERM
    if [[ -n $X_DISPLAY ]]; then wait_xwayland_end || fail "XWayland outlived sway"; fi
}

lose_display() { stop_sway "$1"; }

# start_game [OPTIONS AND ENV ASSIGNMENTS...]: env's options come first.
start_game() {
    local options=() assignments=() word
    for word in "$@"; do
        if [[ $word == -* ]]; then options+=("$word"); else assignments+=("$word"); fi
    done
    user_env
    "${USER_ENV[@]}" env "${options[@]}" "${GAME_DRIVER[@]}" "${assignments[@]}" "$GAME" \
        >"$WORK/game.out" 2>"$WORK/game.err" &
    GAME_PID=$!
    GAME_START_MS=$(now_ms)
}

# window_info: the game's window in sway's tree as one line of JSON, empty
# while there is none.
window_info() {
    as_user swaymsg -t get_tree | jq -c --argjson pid "$GAME_PID" 'first(.. | objects | select(.pid? == $pid)
        | {type, visible, focused, name, x: (.rect.x + .window_rect.x), y: (.rect.y + .window_rect.y),
           width: .window_rect.width, height: .window_rect.height})'
}

# wait_window: the window once sway shows it where it stays (sway may place
# it anew, with its title bar, right after it first shows).
wait_window() {
    local deadline=$(($(now_ms) + 15000)) info= last=
    for ((;;)); do
        info=$(window_info)
        [[ -n $info && $info == "$last" ]] && jq -e '.visible' <<<"$info" >/dev/null && break
        last=$info
        process_alive "$GAME_PID" || fail "the game ended before its window showed"
        (($(now_ms) < deadline)) || fail "no window of the game showed, in one place, within 15 s"
        sleep 0.1
    done
    WINDOW_SHOWN_MS=$(now_ms)
    read -r WINDOW_X WINDOW_Y _ _ <<<"$(window_geometry)"
}

window_geometry() { window_info | jq -r '"\(.x) \(.y) \(.width) \(.height)"'; }

window_shown() { [[ -n $(window_info) ]]; }

window_title() { window_info | jq -r .name; }

window_kind() {
    case $(window_info | jq -r .type) in
        floating_con) echo floating ;;
        con) echo tiled ;;
        *) echo unknown ;;
    esac
}

window_focused() { window_info | jq -e .focused >/dev/null; }

screen_state() { as_user swaymsg -t get_outputs | jq -c '[.[] | {current_mode, scale}]'; }

# grim_area FILE X Y WIDTH HEIGHT: that area of the output, in its logical
# pixels, captured in its device pixels.
grim_area() {
    as_user grim -g "$2,$3 ${4}x$5" -t ppm - >"$1" 2>"$WORK/grim.err" ||
        fail "cannot capture the output: $(cat "$WORK/grim.err")"
}

capture() { grim_area "$1" "$WINDOW_X" "$WINDOW_Y" "$WINDOW_WIDTH" "$WINDOW_HEIGHT"; }

capture_window_pixels() {
    local x y width height
    read -r x y width height <<<"$(window_geometry)"
    grim_area "$1" "$x" "$y" "$width" "$height"
}

capture_screen() { grim_area "$1" 0 0 "$SCREEN_WIDTH" "$SCREEN_HEIGHT"; }

# wtype_keys KEY...: wtype's arguments for xdotool's key names, with their
# modifiers (alt+Return).
wtype_keys() {
    local name modifier
    WTYPE_ARGS=()
    for name in "$@"; do
        local modifiers=()
        while [[ $name == *+* ]]; do
            modifier=${name%%+*}
            name=${name#*+}
            [[ $modifier == ctrl ]] || [[ $modifier == alt ]] || [[ $modifier == shift ]] ||
                fail "wtype_keys: unknown modifier $modifier"
            modifiers+=("$modifier")
            WTYPE_ARGS+=(-M "$modifier")
        done
        WTYPE_ARGS+=(-k "$name")
        for modifier in "${modifiers[@]}"; do WTYPE_ARGS+=(-m "$modifier"); done
    done
}

# wtype's own pause before the first key keeps clear of an SDL fault with
# keyboards whose keymap names no layout, as wtype's does.
key() {
    local delay=12
    if [[ $1 == --delay ]]; then
        delay=$2
        shift 2
    fi
    wtype_keys "$@"
    # wtype takes no pause of 0 ms between keys, and makes none by default.
    if ((delay > 0)); then WTYPE_ARGS=(-d "$delay" "${WTYPE_ARGS[@]}"); fi
    as_user wtype -s 300 "${WTYPE_ARGS[@]}" || fail "wtype could not type $*"
}

# sway does not always release the keys of a virtual keyboard whose program
# ends, so the release is sent by a new one, with the same keymap (wtype's has
# the keys it types, in order).
key_down() {
    local name args=()
    for name in "$@"; do args+=(-P "$name"); done
    user_env
    "${USER_ENV[@]}" wtype -s 300 "${args[@]}" -s 600000 &
    WTYPE_PID=$!
}
key_up() {
    local name args=()
    end_process "$WTYPE_PID" TERM
    WTYPE_PID=
    for name in "$@"; do args+=(-p "$name"); done
    as_user wtype -s 300 "${args[@]}" || fail "wtype could not release $*"
}

# The keyboard's input goes to the window sway focuses, the game's.
point_at_window() { :; }

close_request() {
    local count
    for ((count = 0; count < $1; ++count)); do
        as_user swaymsg "[pid=$GAME_PID] kill" >/dev/null || fail "swaymsg could not ask the window to close"
    done
}

# NumLock is off on wtype's keyboard.
numlock() { [[ $1 == off ]] || fail "wtype's keyboard cannot lock NumLock"; }
