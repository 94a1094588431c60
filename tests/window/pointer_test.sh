#!/usr/bin/env bash
# A mouse button held on the picture walks the dot towards the point held,
# exactly as the keys would: the test twin stops the game at chosen passes,
# the pointer presses, moves and lets go of the mouse in the window at a stop,
# so that each lands on that pass, and at every stop after the window shows
# exactly the replay's frame, every pixel, with the directions the rule
# holds from the same passes: a direction is held while the point lies more
# than 4 pixels from the dot along it, and the dot steps 2 pixels a pass.
# Pressed 40 pixels right of the dot, Right is held from 40 pixels away down
# to 6, 18 passes; moved with the button down to 30 pixels left of where the
# dot stopped, Left is held 13 passes; let go and moved, nothing; pressed at
# the window's right edge, the dot walks on to the dead zone and the camera
# follows, for good; moved off the window with the button still down, it
# stops, and back on it walks again, until the window loses the focus. In
# full screen, under a window manager, the same through the
# scaler: pressed on the picture 40 picture pixels right of the dot, it
# walks there; on the black beside the picture, it does not walk.
# It runs the test twin (tests/pads/pad_twin) in the game's place, as the
# pad tests do (tests/harness/pads.sh).
source "$(dirname "$0")/../harness/pads.sh"

# at_stop PASS: once the twin has stopped before PASS, the window shows the
# replay's frame of the key script so far.
at_stop() {
    expect_replay_frame "$1" "$WORK/case.keys" "the pointer"
}

# held_from PASS KEYS: the key script holds KEYS from PASS on.
held_from() { printf '%s %s\n' "$1" "$2" >>"$WORK/case.keys"; }

# mouse_to X Y: the pointer at picture pixel (X, Y) of the window.
mouse_to() { move_pointer $((WINDOW_X + $1)) $((WINDOW_Y + $2)); }

start_display 1280x1024
: >"$WORK/case.keys"
commands "4010 stop" "4040 stop" "4060 stop" "4080 stop" "4120 stop" "4140 stop" "4160 stop" "4180 stop"
start_game
wait_window
point_at_window

at_stop 4010
mouse_to $((DOT_START_X + 40)) "$DOT_START_Y"
button_down
held_from 4010 R
held_from 4028 -
add_command go

at_stop 4040
dot_x=$((DOT_START_X + 36))
mouse_to $((dot_x - 30)) "$DOT_START_Y"
held_from 4040 L
held_from 4053 -
add_command go

at_stop 4060
button_up
mouse_to 700 100
add_command go

at_stop 4080
mouse_to $((WINDOW_WIDTH - 1)) "$DOT_START_Y"
button_down
held_from 4080 R
add_command go

at_stop 4120
move_pointer $((WINDOW_X + WINDOW_WIDTH + 100)) $((WINDOW_Y + DOT_START_Y))
held_from 4120 -
add_command go

at_stop 4140
mouse_to $((WINDOW_WIDTH - 1)) "$DOT_START_Y"
held_from 4140 R
add_command go

at_stop 4160
focus_to none
held_from 4160 -
add_command go

at_stop 4180
button_up
add_command go
echo "in the window the pointer walked the dot as the replay of $(tr '\n' ' ' <"$WORK/case.keys")at all 8 stops"
focus_to "$WINDOW"
point_at_window
press_escape_and_expect_exit
stop_display

# Full screen at 1920 x 1080: the picture 1440 x 1080 from x 240, 1.8 device
# pixels a picture pixel; picture pixel (x, y) has the device pixel
# (240 + floor((x + 1/2) * 1.8), floor((y + 1/2) * 1.8)) near its centre.
source "$(dirname "$0")/../harness/scaled.sh"
export RIZIDI_WINDOW_MANAGER="openbox --sm-disable"
start_display 1920x1080
: >"$WORK/case.keys"
commands "4005 stop" "4020 stop" "4060 stop" "4080 stop"
start_game
wait_window
point_at_window
at_stop 4005
key F11
add_command go
wait_geometry "0 0 1920 1080" "after F11:"
SHOWN=screen PICTURE="240 0 1440 1080"

at_stop 4020
target_x=$((DOT_START_X + 40))
move_pointer $((240 + (target_x * 18 + 9) / 10)) $(((DOT_START_Y * 18 + 9) / 10))
button_down
held_from 4020 R
held_from 4038 -
add_command go

at_stop 4060
button_up
move_pointer 100 $(((DOT_START_Y * 18 + 9) / 10))
button_down
add_command go

at_stop 4080
button_up
add_command go
echo "in full screen the pointer walked the dot as the replay of $(tr '\n' ' ' <"$WORK/case.keys")at all 4 stops, and not from the black beside the picture"
press_escape_and_expect_exit
