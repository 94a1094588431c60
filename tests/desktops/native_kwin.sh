# KWin natively: keys through its fake-input protocol (tests/desktops/kwin_keys,
# evdev key codes), the screen through its ScreenShot2 D-Bus API
# (tests/desktops/kwin_screen.py).

source "$(dirname "${BASH_SOURCE[0]}")/native.sh"
WORDS=([keys]=1 [picture]=1 [geometry]=1 [close]=1)
KEYS_HELPER=("$KWIN_KEYS")
declare -A KEY_CODES=([Escape]=1 [F11]=87 [Right]=106 [Alt_L]=56 [F4]=62 [Return]=28)

way_begin() { :; }
way_end() { :; }

screen() { on_desktop /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/kwin_screen.py" "$1" 2>"$WORK/shot.err"; }
