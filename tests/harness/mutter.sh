# Sourced: GNOME's compositor, mutter, headless with one virtual monitor and
# its Xwayland, on a session bus of its own (its RemoteDesktop and ScreenCast
# D-Bus APIs live there), with PipeWire and its session manager beside it for
# the screen casts. See compositor.sh for what mutter_start sets.

source "$(dirname "${BASH_SOURCE[0]}")/compositor.sh"

# mutter_start DIR WIDTH HEIGHT
mutter_start() {
    local dir=$1 width=$2 height=$3 auth
    compositor_runtime "$dir"
    COMPOSITOR_ENV=(XDG_RUNTIME_DIR="$dir/runtime")
    COMPOSITOR_LOG=$dir/mutter.log
    compositor_bus "$dir" || return 1
    env "${COMPOSITOR_ENV[@]}" pipewire >"$dir/pipewire.log" 2>&1 &
    COMPOSITOR_HELPERS+=($!)
    wait_until 10 "PipeWire's socket" test -S "$dir/runtime/pipewire-0" || return 1
    env "${COMPOSITOR_ENV[@]}" wireplumber >"$dir/wireplumber.log" 2>&1 &
    COMPOSITOR_HELPERS+=($!)
    env "${COMPOSITOR_ENV[@]}" mutter --headless --wayland --virtual-monitor "${width}x$height" \
        --wayland-display=wayland-desk >"$COMPOSITOR_LOG" 2>&1 &
    COMPOSITOR_PID=$!
    wait_until 20 "mutter's X display" grep -qs 'Using public X11 display' "$COMPOSITOR_LOG" || return 1
    X_DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$COMPOSITOR_LOG" | head -n1)
    auth=$(find "$dir/runtime" -maxdepth 1 -name '.mutter-Xwaylandauth.*' | head -n1)
    COMPOSITOR_ENV+=(WAYLAND_DISPLAY=wayland-desk DISPLAY="$X_DISPLAY" XAUTHORITY="$auth")
    wait_until 20 "mutter's Xwayland on $X_DISPLAY" compositor_x_ready || return 1
    wait_until 10 "mutter's ScreenCast on the session bus" env "${COMPOSITOR_ENV[@]}" gdbus introspect --session \
        --dest org.gnome.Mutter.ScreenCast --object-path /org/gnome/Mutter/ScreenCast >/dev/null 2>&1
}

mutter_stop() { compositor_end "$1"; }
