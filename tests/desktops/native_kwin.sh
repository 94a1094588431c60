# KWin natively: keys through its fake-input protocol (tests/desktops/kwin_keys,
# evdev key codes), the screen through its ScreenShot2 D-Bus API
# (tests/desktops/kwin_screen.py), the title from a KWin script, which
# prints it to KWin's log.

source "$(dirname "${BASH_SOURCE[0]}")/native.sh"
unset 'BACKEND_LACKS[title]' # a KWin script tells it
KEYS_HELPER=("$KWIN_KEYS")
declare -A KEY_CODES=([Escape]=1 [F11]=87 [Right]=106 [Alt_L]=56 [F4]=62 [Return]=28)

way_begin() { :; }
way_end() { :; }

screen() { on_desktop /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/kwin_screen.py" "$1" 2>"$WORK/shot.err"; }

SCRIPTS_RUN=0
window_title() {
    local script=$WORK/title-$SCRIPTS_RUN.js
    SCRIPTS_RUN=$((SCRIPTS_RUN + 1))
    printf 'workspace.clientList().forEach(function (c) { if (c.pid == %d) print("rizidi-title %d " + c.caption); });\n' \
        "$GAME_PID" "$GAME_PID" >"$script"
    on_desktop gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.loadScript "$script" "rizidi-title-$SCRIPTS_RUN" >/dev/null || return 1
    on_desktop gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.start >/dev/null || return 1
    wait_until 5 "KWin's script to print the title" grep -q "rizidi-title $GAME_PID " "$COMPOSITOR_LOG" || return 1
    sed -n "s/^js: rizidi-title $GAME_PID //p" "$COMPOSITOR_LOG" | tail -n1
}
