# Sourced: KDE's compositor, KWin, on its virtual framebuffer with its
# Xwayland, on a session bus of its own (its ScreenShot2 D-Bus API lives
# there). Debian's kwin_wayland carries the file capability cap_sys_resource,
# which a sandbox without it refuses to run: a copy in the scratch folder,
# which carries none, runs instead. Its permission checks for the fake-input
# protocol and for screenshots are off: the tests are the only clients. See
# compositor.sh for what kwin_start sets.

source "$(dirname "${BASH_SOURCE[0]}")/compositor.sh"

# kwin_start DIR WIDTH HEIGHT
kwin_start() {
    local dir=$1 width=$2 height=$3
    compositor_runtime "$dir"
    COMPOSITOR_ENV=(XDG_RUNTIME_DIR="$dir/runtime")
    COMPOSITOR_LOG=$dir/kwin.log
    compositor_bus "$dir" || return 1
    cp "$(command -v kwin_wayland)" "$dir/kwin_wayland"
    # KWin starts this once its Xwayland runs, with the environment its clients get.
    printf '#!/bin/sh\nenv >"%s/kwin.env.part" && mv "%s/kwin.env.part" "%s/kwin.env"\n' "$dir" "$dir" "$dir" >"$dir/kwin-env.sh"
    chmod 755 "$dir/kwin-env.sh"
    rm -f "$dir/kwin.env"
    env "${COMPOSITOR_ENV[@]}" KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
        QT_QPA_PLATFORM=wayland "$dir/kwin_wayland" --virtual --xwayland --no-lockscreen \
        --width "$width" --height "$height" --socket wayland-desk "$dir/kwin-env.sh" >"$COMPOSITOR_LOG" 2>&1 &
    COMPOSITOR_PID=$!
    wait_until 30 "KWin's clients' environment" test -s "$dir/kwin.env" || return 1
    X_DISPLAY=$(sed -n 's/^DISPLAY=//p' "$dir/kwin.env")
    COMPOSITOR_ENV+=(WAYLAND_DISPLAY=wayland-desk DISPLAY="$X_DISPLAY")
    if grep -q '^XAUTHORITY=' "$dir/kwin.env"; then COMPOSITOR_ENV+=("$(grep -m1 '^XAUTHORITY=' "$dir/kwin.env")"); fi
    wait_until 20 "KWin's Xwayland on $X_DISPLAY" compositor_x_ready
}

kwin_stop() { compositor_end "$1"; }
