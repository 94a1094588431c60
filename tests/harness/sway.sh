# Sourced: a private headless sway, for the Wayland window tests and
# scripts/wayland_cpu_share.sh; with wait.sh. Each call that can fail says
# why on the standard error stream and returns 1.
#
# sway refuses to run as root: as root, sway and every program that talks to
# it run as the unprivileged user nobody, in a clean environment, with a home
# and a runtime folder of their own in the scratch folder SWAY_WORK.
#   sway_scratch DIR          sets SWAY_WORK: DIR if that user can reach it,
#                             else a new folder in /tmp (to remove at the end)
#   as_user [ENV...] CMD...   CMD so, in the foreground
#   user_env                  sets USER_ENV, that command prefix; started in
#                             the background through it, a command keeps $!
#   start_sway WxH [--xwayland] [CONFIG LINE...]
#                             a headless sway of one output of W x H device
#                             pixels, with XWayland only if asked; sets
#                             SWAY_PID, WAYLAND_SOCKET_NAME, SWAY_SOCKET and,
#                             with XWayland, X_DISPLAY
#   stop_sway SIGNAL          ends it; sets SWAY_END_MS, when it was gone
#   xwayland_pid              XWayland's process id, empty once it ended
#   wait_xwayland_end         once sway is gone, its XWayland ends too

source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

SWAY_PID= WAYLAND_SOCKET_NAME= SWAY_SOCKET= X_DISPLAY= SWAY_WORK=
USER_RUN=()
if (($(id -u) == 0)); then USER_RUN=(setpriv --reuid=nobody --regid=nogroup --clear-groups); fi

sway_tools_missing() {
    local tool
    for tool in sway swaymsg grim wtype jq setpriv pgrep; do
        command -v "$tool" >/dev/null || { echo "$tool"; return 0; }
    done
    return 1
}

# new_user_folder DIR: an empty folder of the unprivileged user's own.
new_user_folder() {
    rm -rf "$1"
    mkdir -m 700 "$1"
    if (($(id -u) == 0)); then chown nobody:nogroup "$1"; fi
}

sway_scratch() {
    SWAY_WORK=$1
    chmod 755 "$SWAY_WORK"
    if ((${#USER_RUN[@]} > 0)) && ! "${USER_RUN[@]}" test -x "$SWAY_WORK"; then
        SWAY_WORK=$(mktemp -d /tmp/rizidi-sway.XXXXXX)
        chmod 755 "$SWAY_WORK"
        "${USER_RUN[@]}" test -x "$SWAY_WORK" ||
            { echo "the user nobody cannot reach the scratch folder $SWAY_WORK" >&2; return 1; }
    fi
    new_user_folder "$SWAY_WORK/home"
}

user_env() {
    USER_ENV=("${USER_RUN[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$SWAY_WORK/home"
        XDG_RUNTIME_DIR="$SWAY_WORK/runtime")
    [[ -n $WAYLAND_SOCKET_NAME ]] && USER_ENV+=(WAYLAND_DISPLAY="$WAYLAND_SOCKET_NAME")
    [[ -n $SWAY_SOCKET ]] && USER_ENV+=(SWAYSOCK="$SWAY_SOCKET")
    return 0
}

as_user() {
    user_env
    "${USER_ENV[@]}" "$@"
}

sway_running() {
    [[ -n $SWAY_PID && -e /proc/$SWAY_PID/status ]] && ! grep -q '^State:[[:space:]]*Z' "/proc/$SWAY_PID/status" 2>/dev/null
}

# sway_answers WIDTH XWAYLAND: sway's sockets found, its output of that width
# there and, with XWayland, the X display it gave its programs known; true
# as well once sway has ended, which start_sway then tells.
sway_answers() {
    sway_running || return 0
    WAYLAND_SOCKET_NAME=$(find "$SWAY_WORK/runtime" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -n1)
    SWAY_SOCKET=$(find "$SWAY_WORK/runtime" -maxdepth 1 -type s -name "sway-ipc.*.$SWAY_PID.sock" | head -n1)
    [[ -n $WAYLAND_SOCKET_NAME && -n $SWAY_SOCKET ]] &&
        as_user swaymsg -t get_outputs 2>/dev/null | jq -e --argjson w "$1" 'any(.[]; .current_mode.width == $w)' \
            >/dev/null &&
        { [[ $2 == disable ]] || X_DISPLAY=$(grep -m1 -x ':[0-9][0-9]*' "$SWAY_WORK/runtime/x-display" 2>/dev/null); }
}

start_sway() {
    local size=$1 xwayland=disable
    shift
    if [[ ${1:-} == --xwayland ]]; then
        xwayland=enable
        shift
    fi
    {
        echo "output HEADLESS-1 mode $size"
        echo "xwayland $xwayland"
        [[ $xwayland == enable ]] && echo "exec printenv DISPLAY >$SWAY_WORK/runtime/x-display"
        printf '%s\n' "$@"
    } >"$SWAY_WORK/sway.config"
    chmod 644 "$SWAY_WORK/sway.config"
    # A runtime folder of its own: a sway that was killed leaves its sockets.
    new_user_folder "$SWAY_WORK/runtime"
    WAYLAND_SOCKET_NAME= SWAY_SOCKET= X_DISPLAY=
    user_env
    "${USER_ENV[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$SWAY_WORK/sway.config" >"$SWAY_WORK/sway.log" 2>&1 &
    SWAY_PID=$!
    wait_until 15 "sway to answer" sway_answers "${size%x*}" "$xwayland" || return 1
    sway_running || { echo "sway did not start: $(tail -n 15 "$SWAY_WORK/sway.log")" >&2; return 1; }
}

stop_sway() {
    [[ -n $SWAY_PID ]] || return 0
    kill "-$1" "$SWAY_PID" 2>/dev/null || true
    wait "$SWAY_PID" 2>/dev/null || true
    SWAY_END_MS=$(($(date +%s%N) / 1000000))
    SWAY_PID=
}

# The XWayland server on X_DISPLAY, which sway started and leaves behind it
# running on its own.
xwayland_pid() {
    [[ -n ${X_DISPLAY:-} ]] || return 0
    pgrep -f "(^|/)Xwayland $X_DISPLAY " | head -n1 || true
}

xwayland_ended() { [[ -z $(xwayland_pid) ]]; }

wait_xwayland_end() {
    wait_until 10 "XWayland on $X_DISPLAY to end after sway" xwayland_ended || return 1
    X_DISPLAY=
}
