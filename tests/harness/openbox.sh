# Sourced: openbox on a private Xvfb, the X desktop the window tests know, for
# the desktop tests' X cases beside the Wayland compositors' Xwayland ones.
# The display is the X server itself: COMPOSITOR_PID is Xvfb's, openbox one
# of its helpers. See compositor.sh for what openbox_start sets.

source "$(dirname "${BASH_SOURCE[0]}")/compositor.sh"
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

# openbox_start DIR WIDTH HEIGHT
openbox_start() {
    local dir=$1 width=$2 height=$3
    compositor_runtime "$dir"
    COMPOSITOR_LOG=$dir/openbox.log
    xvfb_start "${width}x${height}x24" "$dir/xvfb.log" || return 1
    COMPOSITOR_PID=$XVFB_PID X_DISPLAY=$XVFB_DISPLAY
    COMPOSITOR_ENV=(XDG_RUNTIME_DIR="$dir/runtime" DISPLAY="$X_DISPLAY")
    env "${COMPOSITOR_ENV[@]}" HOME="$dir" openbox >"$COMPOSITOR_LOG" 2>&1 &
    COMPOSITOR_HELPERS+=($!)
    wait_until 30 "openbox to manage the screen" openbox_manages
}
openbox_manages() { env "${COMPOSITOR_ENV[@]}" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

openbox_stop() { compositor_end "$1"; }
