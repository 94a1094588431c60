#!/usr/bin/env bash
# The pads steer exactly as the keys do. In each case the twin plugs in,
# moves and unplugs virtual pads at chosen passes and stops at others; at
# every stop the window shows exactly the replay's frame, every pixel, with
# the same directions held from the same passes: the d-pad's buttons, alone
# and two at once; the left stick in its eight directions, within its dead
# zone and just past it; a pad plugged in before the game and one during it;
# two pads at once; a pad unplugged while it holds a direction, which lets go
# at once; and a key and a pad holding together, pressed at a stop so that it
# lands on that pass.
source "$(dirname "$0")/../harness/pads.sh"

# steer_case WHAT COMMAND... -- KEY-SCRIPT-LINE... [-- STOP WORD KEY...]:
# the twin's commands, the directions they hold as a key script, and the
# keys held down or let go in the window at a stop (key_down, key_up).
steer_case() {
    local what=$1 lines=() keys=() stop_keys=() part=0 line stop action stops=0
    shift
    for line in "$@"; do
        if [[ $line == -- ]]; then part=$((part + 1)); continue; fi
        case $part in
            0) lines+=("$line") ;;
            1) keys+=("$line") ;;
            *) stop_keys+=("$line") ;;
        esac
    done
    commands "${lines[@]}"
    printf '%s\n' "${keys[@]}" >"$WORK/case.keys"
    start_game
    wait_window
    point_at_window
    for line in "${lines[@]}"; do
        [[ $line == *" stop" ]] || continue
        stop=${line%% *}
        expect_replay_frame "$stop" "$WORK/case.keys" "$what"
        stops=$((stops + 1))
        for action in "${stop_keys[@]}"; do
            read -r -a words <<<"$action"
            if [[ ${words[0]} == "$stop" ]]; then "${words[@]:1}"; fi
        done
        add_command go
    done
    echo "$what: the window showed the replay's frame of ${keys[*]} at all $stops stops"
    press_escape_and_expect_exit
}

start_display 1280x1024
steer_case "the d-pad of a pad plugged in before the game" \
    "0 attach" "4010 press 0 dpright" "4030 stop" "4040 release 0 dpright" "4040 press 0 dpup" \
    "4060 press 0 dpleft" "4070 stop" "4080 release 0 dpup" "4080 release 0 dpleft" "4100 stop" \
    -- "4010 R" "4040 U" "4060 UL" "4080 -"
# 23170 on both axes is 45 degrees at full travel; 5000 on both is 7071 from
# the centre, inside the dead zone of 8192; 8300 is just past it.
steer_case "the stick of a pad plugged in during the game" \
    "4005 attach" "4010 stick 0 32767 0" "4030 stick 0 -23170 23170" "4050 stick 0 5000 -5000" "4055 stop" \
    "4060 stick 0 0 -8300" "4080 stick 0 0 0" "4090 stop" \
    -- "4010 R" "4030 DL" "4050 -" "4060 U" "4080 -"
steer_case "two pads, each unplugged while it holds" \
    "0 attach" "4005 attach" "4010 press 0 dpright" "4020 stick 1 0 30000" "4040 detach 1" "4041 stop" \
    "4060 press 0 dpup" "4070 detach 0" "4071 stop" "4090 stop" \
    -- "4010 R" "4020 DR" "4040 R" "4060 UR" "4070 -"
steer_case "a key and a pad as one" \
    "0 attach" "4010 press 0 dpright" "4030 stop" "4050 release 0 dpright" "4070 stop" "4090 stop" \
    -- "4010 R" "4070 -" \
    -- "4030 key_down Right" "4070 key_up Right"
