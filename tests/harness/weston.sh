# Sourced: Weston, headless with its Xwayland. It never idles (a Weston idle
# for 300 s stops repainting) and runs with --debug, which lets
# weston-screenshooter take its pictures. Its headless backend offers no seat
# to Wayland clients. See compositor.sh for what weston_start sets.

source "$(dirname "${BASH_SOURCE[0]}")/compositor.sh"

# weston_start DIR WIDTH HEIGHT
weston_start() {
    local dir=$1 width=$2 height=$3
    compositor_runtime "$dir"
    COMPOSITOR_ENV=(XDG_RUNTIME_DIR="$dir/runtime")
    COMPOSITOR_LOG=$dir/weston.log
    env "${COMPOSITOR_ENV[@]}" weston --backend=headless-backend.so --idle-time=0 --xwayland --debug \
        --width="$width" --height="$height" --socket=wayland-desk --log="$COMPOSITOR_LOG" >"$dir/weston.out" 2>&1 &
    COMPOSITOR_PID=$!
    wait_until 20 "Weston's X display" grep -qs 'xserver listening on display' "$COMPOSITOR_LOG" || return 1
    X_DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$COMPOSITOR_LOG" | head -n1)
    wait_until 10 "Weston's socket" test -S "$dir/runtime/wayland-desk" || return 1
    COMPOSITOR_ENV+=(WAYLAND_DISPLAY=wayland-desk DISPLAY="$X_DISPLAY")
    # Weston starts its Xwayland at the first X client.
    wait_until 20 "Weston's Xwayland on $X_DISPLAY" compositor_x_ready
}

weston_stop() { compositor_end "$1"; }
