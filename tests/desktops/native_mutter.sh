# mutter natively: keys through its RemoteDesktop D-Bus API
# (tests/desktops/mutter_keys.py), the screen through its ScreenCast API, a
# cast kept for the whole run (tests/desktops/mutter_screen.py), each picture
# one buffer of its PipeWire stream. The keys' session is kept for the whole
# run: mutter gives its seat a keyboard at a session's first key, and a
# game that meets the keyboard only then may miss the key after it.
KEYS_KEPT=1

source "$(dirname "${BASH_SOURCE[0]}")/native.sh"
KEYS_HELPER=(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/mutter_keys.py")
declare -A KEY_CODES=([Escape]=0xff1b [F11]=0xffc8 [Right]=0xff53 [Alt_L]=0xffe9 [F4]=0xffc1 [Return]=0xff0d)
CAST_PID=

way_begin() {
    rm -f "$WORK/cast.in"
    mkfifo "$WORK/cast.in"
    on_desktop /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/mutter_screen.py" <"$WORK/cast.in" \
        >"$WORK/cast.out" 2>"$WORK/cast.err" &
    CAST_PID=$!
    exec 8>"$WORK/cast.in"
    wait_until 15 "mutter's screen cast" grep -q '^node ' "$WORK/cast.out" ||
        fail "mutter's screen cast did not start: $(cat "$WORK/cast.err")"
    CAST_NODE=$(sed -n 's/^node //p' "$WORK/cast.out")
    keys_helper_start "${KEYS_HELPER[@]}"
}
way_end() {
    keys_helper_stop
    [[ -n $CAST_PID ]] || return 0
    exec 8>&-
    end_process "$CAST_PID" TERM
    CAST_PID=
}

screen() {
    on_desktop timeout 10 gst-launch-1.0 -q pipewiresrc path="$CAST_NODE" num-buffers=1 ! videoconvert ! \
        "video/x-raw,format=RGB,width=$SCREEN_WIDTH,height=$SCREEN_HEIGHT" ! filesink location="$WORK/screen.rgb" \
        >/dev/null 2>"$WORK/cast-frame.err" || return 1
    { printf 'P6\n%d %d\n255\n' "$SCREEN_WIDTH" "$SCREEN_HEIGHT" && cat "$WORK/screen.rgb"; } >"$1"
}
