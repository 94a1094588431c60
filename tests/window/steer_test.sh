#!/usr/bin/env bash
# Every steering key moves the dot its way from the start, where all four
# directions are open: the cursor keys and the keypad's 8, 2, 4, 6, with
# NumLock off and on. (Holding a key on, past the dead zone, is
# hold_key_test.sh.)
source "$(dirname "$0")/../harness/window.sh"

start_display 1280x1024
# key | NumLock | dot x change | dot y change
cases=(
    "Up|off|0|-1" "Down|off|0|1" "Left|off|-1|0" "Right|off|1|0"
    "KP_Up|off|0|-1" "KP_Down|off|0|1" "KP_Left|off|-1|0" "KP_Right|off|1|0"
    "KP_8|on|0|-1" "KP_2|on|0|1" "KP_4|on|-1|0" "KP_6|on|1|0"
)
distance=10
for entry in "${cases[@]}"; do
    IFS='|' read -r key numlock step_x step_y <<<"$entry"
    if [[ $numlock == on ]] && ! can numlock_on "$key with NumLock on"; then continue; fi
    start_game
    wait_window
    numlock "$numlock"
    wait_frame
    point_at_window
    key_down "$key"
    deadline=$(($(now_ms) + 10000))
    for ((;;)); do
        capture "$WORK/frame.ppm"
        locate "$WORK/frame.ppm"
        moved_x=$((DOT_X - DOT_START_X)) moved_y=$((DOT_Y - DOT_START_Y))
        wrong_way=$((moved_x * step_x < 0 || moved_y * step_y < 0 || (step_x == 0 && moved_x != 0) ||
            (step_y == 0 && moved_y != 0)))
        ((wrong_way == 0)) || fail "$key (NumLock $numlock): the dot moved by ($moved_x, $moved_y)"
        ((moved_x * step_x + moved_y * step_y >= distance)) && break
        (($(now_ms) < deadline)) || fail "$key (NumLock $numlock): the dot did not move"
        sleep 0.02
    done
    key_up "$key"
    echo "$key (NumLock $numlock) moved the dot by ($moved_x, $moved_y)"
    press_escape_and_expect_exit
done
