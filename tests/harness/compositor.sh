# Sourced by the compositors' own harness files (mutter.sh, kwin.sh,
# weston.sh): what every headless compositor run shares. Each runs in a
# runtime folder of its own under the scratch folder the caller names, and is
# ended by its own process id.
#
# After <name>_start DIR WIDTH HEIGHT, these are set:
#   COMPOSITOR_PID   the compositor's process id
#   COMPOSITOR_ENV   the environment assignments a client of it needs
#                    (XDG_RUNTIME_DIR, WAYLAND_DISPLAY, DISPLAY, XAUTHORITY,
#                    and the session bus where it has one)
#   COMPOSITOR_LOG   its log
#   X_DISPLAY        its Xwayland's display (":N")
# and <name>_stop SIGNAL ends it, with every helper it needed.

source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

COMPOSITOR_PID=
COMPOSITOR_ENV=()
COMPOSITOR_HELPERS=()
X_DISPLAY=

compositor_alive() {
    [[ -n ${1:-} && -e /proc/$1/status ]] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null
}

# compositor_runtime DIR: an empty runtime folder DIR/runtime, private as a
# session's is.
compositor_runtime() {
    rm -rf "$1/runtime"
    mkdir -m 700 "$1/runtime"
}

# compositor_bus DIR: a session bus of its own for the compositor, in its
# runtime folder; its daemon joins the helpers ended with the compositor.
compositor_bus() {
    local socket=$1/runtime/bus
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$socket" >"$1/dbus.log" 2>&1 &
    COMPOSITOR_HELPERS+=($!)
    wait_until 10 "the session bus at $socket" test -S "$socket" || return 1
    COMPOSITOR_ENV+=(DBUS_SESSION_BUS_ADDRESS="unix:path=$socket")
}

# compositor_xwayland_pid: the process id of the compositor's Xwayland,
# empty while none runs.
compositor_xwayland_pid() {
    [[ -n $COMPOSITOR_PID ]] || return 0
    pgrep -P "$COMPOSITOR_PID" -x Xwayland | head -n1 || true
}

# compositor_end SIGNAL: sends SIGNAL to the compositor and waits for it, then
# ends its Xwayland (which may outlive it) and its helpers.
compositor_end() {
    local xwayland pid
    xwayland=$(compositor_xwayland_pid)
    if compositor_alive "$COMPOSITOR_PID"; then
        kill "-$1" "$COMPOSITOR_PID" 2>/dev/null || true
    fi
    wait "$COMPOSITOR_PID" 2>/dev/null || true
    if [[ -n $xwayland ]] && compositor_alive "$xwayland"; then
        wait_until 5 "Xwayland to end with its compositor" bash -c "! kill -0 $xwayland 2>/dev/null" ||
            kill -KILL "$xwayland" 2>/dev/null || true
    fi
    for pid in "${COMPOSITOR_HELPERS[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    COMPOSITOR_PID= COMPOSITOR_HELPERS=() COMPOSITOR_ENV=() X_DISPLAY=
}

# compositor_x_ready: whether the X display answers its clients.
compositor_x_ready() {
    env "${COMPOSITOR_ENV[@]}" xdpyinfo >/dev/null 2>&1 || env "${COMPOSITOR_ENV[@]}" xwininfo -root >/dev/null 2>&1
}
