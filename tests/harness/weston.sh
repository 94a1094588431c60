# Sourced: Weston with its Xwayland. It never idles (a Weston idle for 300 s
# stops repainting) and runs with --debug, which lets weston-screenshooter
# take its pictures. With WESTON_SEAT unset it runs headless, and its
# headless backend offers Wayland clients no seat; with WESTON_SEAT=1 it runs
# in a window of an X server of its own, through its X11 backend, whose
# keyboard and pointer are its seat, as a player's devices are: SEAT_DISPLAY
# names that X server, where xdotool types into Weston's seat. There Weston
# and its clients find only a cursor theme of clear cursors, so that no
# pointer shows on the screen it draws. See compositor.sh for what
# weston_start sets.

source "$(dirname "${BASH_SOURCE[0]}")/compositor.sh"
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

SEAT_DISPLAY=

# weston_start DIR WIDTH HEIGHT
weston_start() {
    local dir=$1 width=$2 height=$3 backend=(--backend=headless-backend.so)
    compositor_runtime "$dir"
    COMPOSITOR_ENV=(XDG_RUNTIME_DIR="$dir/runtime")
    COMPOSITOR_LOG=$dir/weston.log
    if [[ -n ${WESTON_SEAT:-} ]]; then
        xvfb_start "${width}x${height}x24" "$dir/seat-xvfb.log" || return 1
        COMPOSITOR_HELPERS+=("$XVFB_PID")
        SEAT_DISPLAY=$XVFB_DISPLAY
        clear_cursors "$dir/cursors"
        COMPOSITOR_ENV+=(XCURSOR_PATH="$dir/cursors" XCURSOR_THEME=clear)
        backend=(--backend=x11-backend.so --use-pixman --output-count=1)
    fi
    env "${COMPOSITOR_ENV[@]}" ${SEAT_DISPLAY:+DISPLAY="$SEAT_DISPLAY"} weston "${backend[@]}" --idle-time=0 \
        --xwayland --debug --width="$width" --height="$height" --socket=wayland-desk --log="$COMPOSITOR_LOG" \
        >"$dir/weston.out" 2>&1 &
    COMPOSITOR_PID=$!
    wait_until 20 "Weston's X display" grep -qs 'xserver listening on display' "$COMPOSITOR_LOG" || return 1
    X_DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$COMPOSITOR_LOG" | head -n1)
    wait_until 10 "Weston's socket" test -S "$dir/runtime/wayland-desk" || return 1
    COMPOSITOR_ENV+=(WAYLAND_DISPLAY=wayland-desk DISPLAY="$X_DISPLAY")
    # Weston starts its Xwayland at the first X client.
    wait_until 20 "Weston's Xwayland on $X_DISPLAY" compositor_x_ready
}

# clear_cursors DIR: the cursor theme "clear" in DIR, its cursors of one
# clear pixel each under the names Weston, its shell and SDL ask for (where
# they find no theme at all, they draw built-in cursors).
clear_cursors() {
    local name
    mkdir -p "$1/clear/cursors"
    # An Xcursor file: its header, a table of one image, the image of 1 x 1.
    python3 -c 'import struct, sys
sys.stdout.buffer.write(b"Xcur" + struct.pack("<3I", 16, 0x10000, 1) + struct.pack("<3I", 0xfffd0002, 24, 28)
    + struct.pack("<9I", 36, 0xfffd0002, 24, 1, 1, 1, 0, 0, 0) + struct.pack("<I", 0))' >"$1/clear/cursors/left_ptr"
    for name in default arrow top_left_arrow xterm text hand1 hand2 pointer watch wait crosshair tcross fleur move grabbing; do
        ln -sf left_ptr "$1/clear/cursors/$name"
    done
}

weston_stop() {
    compositor_end "$1"
    SEAT_DISPLAY=
}
