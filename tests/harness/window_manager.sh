# Sourced: a window manager on the X server that DISPLAY names, for the
# window tests and the measuring scripts; with wait.sh.
#
# window_manager_start COMMAND LOG WINDOW_REQUEST: COMMAND (a command line,
# "openbox --sm-disable") in the background, its output in LOG; returns once
# it manages the screen and shows the windows that ask to be shown, and sets
# WM_PID. WINDOW_REQUEST is the window tests' tool (tests/window/). Returns
# 1, with a line saying why, if it ends or does not get there within 60 s.
# window_manager_stop: ends it, if it runs.

source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

WM_PID=

window_manager_running() {
    [[ -n $WM_PID && -e /proc/$WM_PID/status ]] && ! grep -q '^State:[[:space:]]*Z' "/proc/$WM_PID/status" 2>/dev/null
}

window_manager_took_screen() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# A window that asks to be shown while the manager is still starting (slow
# the first time, with no font cache yet) can be left unshown for good, and
# SDL then waits for ever for the game's window to show: a window of another
# program's is shown and closed again until one shows.
window_manager_shows() { timeout 2 "$1" decoy </dev/null >/dev/null 2>&1; }

# Each wait ends early when the manager ends.
window_manager_ended_or() { ! window_manager_running || "$@"; }

window_manager_start() {
    local command=$1 log=$2 window_request=$3 manager
    read -r -a manager <<<"$command"
    "${manager[@]}" >"$log" 2>&1 &
    WM_PID=$!
    wait_until 60 "the window manager '$command' to take the screen" \
        window_manager_ended_or window_manager_took_screen &&
        wait_until 60 "the window manager '$command' to show a window" \
            window_manager_ended_or window_manager_shows "$window_request" || return 1
    window_manager_running || { echo "the window manager '$command' ended: $(cat "$log")" >&2; return 1; }
}

window_manager_stop() {
    [[ -n $WM_PID ]] || return 0
    kill -TERM "$WM_PID" 2>/dev/null || true
    wait "$WM_PID" 2>/dev/null || true
    WM_PID=
}
