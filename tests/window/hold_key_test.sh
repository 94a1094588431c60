#!/usr/bin/env bash
# Holding a key that steers right moves the dot right from its start to the
# edge of the dead zone at screen x 560 (where the replay's dot stops too),
# where it stays while the camera moves on: the block outlines then slide
# left. Releasing the key stops both.
# Extra arguments: the key (an xdotool key name) and NumLock on or off.
source "$(dirname "$0")/../harness/window.sh"
key=${1:?key name} numlock=${2:?on or off}
if [[ $numlock == on ]] && ! can numlock_on "$key with NumLock on"; then exit 0; fi

# Right held from the first frame on, long after the dot reached the dead
# zone: where it stops.
headless_frame "$WORK/right.ppm" 4400 "4000 R"
locate "$WORK/right.ppm"
((DOT_X == DOT_RIGHT_LIMIT)) || fail "the replay's dot stopped at $DOT_X, not at the dead zone's edge $DOT_RIGHT_LIMIT"

start_display 1280x1024
start_game
wait_window
numlock "$numlock"
wait_frame
((DOT_X == DOT_START_X && BLOCKS_X == BLOCKS_START_X)) || fail "the run did not start at its start position"
point_at_window

key_down "$key"
held=$(now_ms)
deadline=$((held + 15000))
last_x=$DOT_X
seen_between=0 # captures with the dot between its start and the edge
camera_moves=0 # captures at the edge with the outlines moved since the one before
last_blocks=$BLOCKS_X
until ((camera_moves >= 3)); do
    (($(now_ms) < deadline)) || fail "holding $key: after 15 s the dot is at $last_x with $camera_moves camera moves seen"
    capture "$WORK/frame.ppm"
    locate "$WORK/frame.ppm"
    [[ $DOT_X != none ]] || fail "holding $key: the dot disappeared"
    ((DOT_Y == DOT_START_Y)) || fail "holding $key: the dot moved to screen y $DOT_Y"
    ((DOT_X >= last_x)) || fail "holding $key: the dot moved left from $last_x to $DOT_X"
    ((DOT_X <= DOT_RIGHT_LIMIT)) || fail "holding $key: the dot passed the dead zone, at $DOT_X"
    if ((DOT_X < DOT_RIGHT_LIMIT)); then
        ((BLOCKS_X == BLOCKS_START_X)) || fail "holding $key: the camera moved before the dot reached $DOT_RIGHT_LIMIT"
        ((DOT_X > DOT_START_X)) && seen_between=$((seen_between + 1))
    elif ((last_x == DOT_RIGHT_LIMIT && BLOCKS_X != last_blocks)); then
        camera_moves=$((camera_moves + 1))
    fi
    ((BLOCKS_Y == BLOCKS_START_Y)) || fail "holding $key: the camera moved vertically"
    last_x=$DOT_X last_blocks=$BLOCKS_X
done
((seen_between > 0)) || fail "holding $key: no capture showed the dot on its way to $DOT_RIGHT_LIMIT"
echo "holding $key (NumLock $numlock): the dot went right from $DOT_START_X to $DOT_RIGHT_LIMIT and stayed; the camera followed ($((($(now_ms) - held))) ms)"

key_up "$key"
# Once the release has been seen the picture stops moving: the dot and the
# outlines stay where they are in four captures in a row, a few passes apart.
deadline=$(($(now_ms) + 5000))
capture "$WORK/frame.ppm"
locate "$WORK/frame.ppm"
for ((still = 0; still < 4;)); do
    (($(now_ms) < deadline)) || fail "the camera kept moving after $key was released"
    sleep 0.1
    previous=$BLOCKS_X
    capture "$WORK/frame.ppm"
    locate "$WORK/frame.ppm"
    ((DOT_X == DOT_RIGHT_LIMIT)) || fail "the dot left the edge of the dead zone after the release: $DOT_X"
    if ((BLOCKS_X == previous)); then still=$((still + 1)); else still=0; fi
done
press_escape_and_expect_exit
