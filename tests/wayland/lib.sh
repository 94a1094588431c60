# Shared by the Wayland tests: a private headless sway per test, the game
# started on it, its window found in sway's tree, captured with grim and
# typed into with wtype, and its end awaited. Every wait polls for its
# condition up to a deadline.
#
# sway refuses to run as root: as root, sway, the game and the tools that talk
# to sway run as the unprivileged user nobody, with a runtime folder of their
# own, and the game is run from a copy in the test's scratch folder, which
# that user can read wherever the build lies.
#
# A test script sources this with its arguments: the paths of rizidi,
# rizidi-replay and frame_check, then its own.

set -euo pipefail

if (($# < 3)); then
    echo "usage: $0 RIZIDI RIZIDI_REPLAY FRAME_CHECK [ARGS...]" >&2
    exit 2
fi
GAME_BUILT=$1 REPLAY=$2 FRAME_CHECK=$3
shift 3

OUTPUT_WIDTH=1280
OUTPUT_HEIGHT=1024
FRAME_WIDTH=800
FRAME_HEIGHT=600

SWAY_PID=
X_DISPLAY=
GAME_PID=
WTYPE_PID=
USER_RUN=()

fail() {
    echo "FAIL: $*" >&2
    if [[ -n $GAME_PID && -s $WORK/game.err ]]; then
        echo "the game's standard error:" >&2
        cat -A "$WORK/game.err" >&2
    fi
    if [[ -s ${WORK:-}/sway.log ]]; then
        echo "sway's log, its last lines:" >&2
        tail -n 15 "$WORK/sway.log" >&2
    fi
    exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/../frames.sh"

# end_process PID SIGNAL: sends SIGNAL to one of our own processes, if it still
# runs, and reaps it.
end_process() {
    if [[ -n $1 ]] && process_alive "$1"; then
        kill "-$2" "$1" 2>/dev/null || true
    fi
    [[ -n $1 ]] && wait "$1" 2>/dev/null || true
}

# cleanup [STATUS]: ends what the test started and exits with STATUS, by
# default the status the script was leaving with.
cleanup() {
    local status=${1:-$?} xwayland
    end_process "$WTYPE_PID" KILL
    end_process "$GAME_PID" KILL
    xwayland=$(xwayland_pid)
    end_process "$SWAY_PID" TERM
    if [[ -n $xwayland ]]; then kill -TERM "$xwayland" 2>/dev/null || true; fi
    rm -rf "$WORK"
    exit "$status"
}

for tool in sway swaymsg grim wtype jq setpriv pgrep; do
    command -v "$tool" >/dev/null || {
        echo "FAIL: the Wayland tests need '$tool' (scripts/setup.sh --wayland installs it)" >&2
        exit 1
    }
done

# The scratch folder, readable by the unprivileged user: in TMPDIR if it can
# reach it, else in /tmp.
WORK=$(mktemp -d "${TMPDIR:-/tmp}/rizidi-wayland.XXXXXX")
trap cleanup EXIT
chmod 755 "$WORK"
if (($(id -u) == 0)); then
    USER_RUN=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    if ! "${USER_RUN[@]}" test -x "$WORK"; then
        rm -rf "$WORK"
        WORK=$(mktemp -d /tmp/rizidi-wayland.XXXXXX)
        chmod 755 "$WORK"
        "${USER_RUN[@]}" test -x "$WORK" || fail "the user nobody cannot reach the scratch folder $WORK"
    fi
fi
GAME=$WORK/rizidi
cp "$GAME_BUILT" "$GAME"
chmod 755 "$GAME"

# new_user_folder DIR: an empty folder of the unprivileged user's own.
new_user_folder() {
    rm -rf "$1"
    mkdir -m 700 "$1"
    if (($(id -u) == 0)); then chown nobody:nogroup "$1"; fi
}
new_user_folder "$WORK/home"

# user_env: sets USER_ENV, the command prefix that runs a command as the
# unprivileged user in a clean environment that reaches the private sway once
# it runs (sway itself takes an empty SWAYSOCK for the path of its socket).
# Started in the background through it, a command keeps the process id $!.
user_env() {
    USER_ENV=("${USER_RUN[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/runtime")
    [[ -n ${WAYLAND_SOCKET_NAME:-} ]] && USER_ENV+=(WAYLAND_DISPLAY="$WAYLAND_SOCKET_NAME")
    [[ -n ${SWAY_SOCKET:-} ]] && USER_ENV+=(SWAYSOCK="$SWAY_SOCKET")
    return 0
}

# as_user [ENV ASSIGNMENTS...] COMMAND...: runs COMMAND so, in the foreground.
as_user() {
    user_env
    "${USER_ENV[@]}" "$@"
}

# start_sway [--xwayland] [CONFIG LINES...]: a headless sway with one output
# of OUTPUT_WIDTH x OUTPUT_HEIGHT, with XWayland only if asked; sets
# WAYLAND_SOCKET_NAME and SWAY_SOCKET once it answers, and with XWayland
# X_DISPLAY, the X display sway gives its programs.
start_sway() {
    local xwayland=disable deadline=$(($(now_ms) + 15000))
    if [[ ${1:-} == --xwayland ]]; then
        xwayland=enable
        shift
    fi
    {
        echo "output HEADLESS-1 mode ${OUTPUT_WIDTH}x${OUTPUT_HEIGHT}"
        echo "xwayland $xwayland"
        [[ $xwayland == enable ]] && echo "exec printenv DISPLAY >$WORK/runtime/x-display"
        printf '%s\n' "$@"
    } >"$WORK/sway.config"
    chmod 644 "$WORK/sway.config"
    # A runtime folder of its own: a sway that was killed leaves its sockets.
    new_user_folder "$WORK/runtime"
    WAYLAND_SOCKET_NAME= SWAY_SOCKET= X_DISPLAY=
    user_env
    "${USER_ENV[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$WORK/sway.config" >"$WORK/sway.log" 2>&1 &
    SWAY_PID=$!
    until [[ -n $WAYLAND_SOCKET_NAME && -n $SWAY_SOCKET ]] &&
        as_user swaymsg -t get_outputs 2>/dev/null | jq -e --argjson w "$OUTPUT_WIDTH" \
            'any(.[]; .current_mode.width == $w)' >/dev/null &&
        { [[ $xwayland == disable ]] || X_DISPLAY=$(grep -m1 -x ':[0-9][0-9]*' "$WORK/runtime/x-display" 2>/dev/null); }; do
        process_alive "$SWAY_PID" || fail "sway did not start"
        (($(now_ms) < deadline)) || fail "sway did not answer within 15 s"
        sleep 0.02
        WAYLAND_SOCKET_NAME=$(find "$WORK/runtime" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -n1)
        SWAY_SOCKET=$(find "$WORK/runtime" -maxdepth 1 -type s -name "sway-ipc.*.$SWAY_PID.sock" | head -n1)
    done
}

# The XWayland server on X_DISPLAY, which sway started and leaves behind it
# running on its own: its process id, empty once it has ended.
xwayland_pid() {
    [[ -n ${X_DISPLAY:-} ]] || return 0
    pgrep -f "(^|/)Xwayland $X_DISPLAY " | head -n1 || true
}

# stop_sway SIGNAL: ends the compositor; sets SWAY_END_MS, when it was gone.
stop_sway() {
    kill "-$1" "$SWAY_PID"
    wait "$SWAY_PID" 2>/dev/null || true
    SWAY_END_MS=$(now_ms)
    SWAY_PID=
}

# wait_xwayland_end: once sway is gone its XWayland server ends too.
wait_xwayland_end() {
    local deadline=$(($(now_ms) + 10000))
    while [[ -n $(xwayland_pid) ]]; do
        (($(now_ms) < deadline)) || fail "XWayland on $X_DISPLAY still runs 10 s after sway ended"
        sleep 0.02
    done
    X_DISPLAY=
}

# start_game [ENV ASSIGNMENTS...]: the game in the background, on the native
# Wayland driver unless an assignment says otherwise, its output kept.
start_game() {
    user_env
    "${USER_ENV[@]}" SDL_VIDEODRIVER=wayland "$@" "$GAME" >"$WORK/game.out" 2>"$WORK/game.err" &
    GAME_PID=$!
}

# window_info: the game's window in sway's tree as one line of JSON, empty
# while there is none.
window_info() {
    as_user swaymsg -t get_tree | jq -c --argjson pid "$GAME_PID" 'first(.. | objects | select(.pid? == $pid)
        | {type, visible, focused, x: (.rect.x + .window_rect.x), y: (.rect.y + .window_rect.y),
           width: .window_rect.width, height: .window_rect.height})'
}

# window_shown: whether sway still has the game's window.
window_shown() { [[ -n $(window_info) ]]; }

# wait_window: the game's window once sway shows it where it stays (sway
# may place it anew, with its title bar, right after it first shows); sets
# WINDOW_TYPE ("con" tiled, "floating_con" floating), the position of its
# drawing area on the output WINDOW_X, WINDOW_Y and its size WINDOW_WIDTH x
# WINDOW_HEIGHT.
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
    read -r WINDOW_TYPE WINDOW_X WINDOW_Y WINDOW_WIDTH WINDOW_HEIGHT < <(jq -r '"\(.type) \(.x) \(.y) \(.width) \(.height)"' <<<"$info")
}

# capture FILE: the frame's 800 x 600 pixels at the top-left of the window's
# drawing area, as an 8-bit binary PPM.
capture() {
    as_user grim -g "$WINDOW_X,$WINDOW_Y ${FRAME_WIDTH}x$FRAME_HEIGHT" -t ppm - >"$1" 2>"$WORK/grim.err" ||
        fail "cannot capture the window: $(cat "$WORK/grim.err")"
}

# show_game [ENV ASSIGNMENTS...]: the game started, its window shown and its
# first frame seen.
show_game() {
    start_game "$@"
    wait_window
    wait_frame
}

# type_keys WTYPE ARGS...: wtype's own pause before the first key keeps clear
# of an SDL fault with keyboards whose keymap names no layout, as wtype's does.
type_keys() { as_user wtype -s 300 "$@"; }

# hold_key KEY: holds KEY down until release_key KEY. sway does not always
# release the keys of a virtual keyboard whose program ends, so the release
# is sent by a new one, with the same keymap (wtype's has the keys it types).
hold_key() {
    user_env
    "${USER_ENV[@]}" wtype -s 300 -P "$1" -s 600000 &
    WTYPE_PID=$!
}
release_key() {
    end_process "$WTYPE_PID" TERM
    WTYPE_PID=
    type_keys -p "$1"
}

# expect_quiet_end STATUS EXPECTED_STDERR: the game ended with STATUS, wrote
# nothing to its standard output and exactly EXPECTED_STDERR to its standard
# error stream.
expect_quiet_end() {
    ((GAME_STATUS == $1)) || fail "the game ended with status $GAME_STATUS, not $1"
    [[ ! -s $WORK/game.out ]] || fail "the game wrote to its standard output: $(head -c 200 "$WORK/game.out")"
    printf '%s' "$2" >"$WORK/expected.err"
    cmp -s "$WORK/game.err" "$WORK/expected.err" ||
        fail "the game's standard error is '$(cat -A "$WORK/game.err")', not '$(cat -A "$WORK/expected.err")'"
}

# headless_frame FILE PASSES [KEY SCRIPT LINES...]: the replay tool's frame
# after PASSES passes, with the keys the lines hold.
headless_frame() {
    local file=$1 passes=$2
    shift 2
    printf '%s\n' "$@" >"$WORK/keys.txt"
    "$REPLAY" --passes "$passes" --keys "$WORK/keys.txt" --frame "$file" || fail "rizidi-replay failed"
}
