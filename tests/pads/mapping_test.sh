#!/usr/bin/env bash
# A pad that SDL has no mapping for steers once SDL_GAMECONTROLLERCONFIG or
# SDL_GAMECONTROLLERCONFIG_FILE gives it one, SDL reading them itself: a
# virtual joystick of no known kind, its d-pad and stick, against the
# replay's frame of the same keys. Without a mapping, with a malformed one or
# a file that is not there, it does not steer, and the game plays on as
# ever: the keyboard's Escape ends it with status 0 and nothing on the
# standard error stream.
source "$(dirname "$0")/../harness/pads.sh"

start_display 1280x1024
mapping=$("$TWIN" --mapping 2>"$WORK/mapping.err") || fail "pad_twin --mapping failed: $(cat "$WORK/mapping.err")"
[[ $mapping == *,platform:* ]] || fail "pad_twin --mapping printed '$mapping'"
printf '# a mapping of our own\n%s\n' "$mapping" >"$WORK/mappings.txt"
printf '4010 R\n4040 U\n4060 -\n' >"$WORK/mapped.keys"
: >"$WORK/unmapped.keys"

# what | its environment (;-separated) | its keys
cases=(
    "no mapping||unmapped"
    "SDL_GAMECONTROLLERCONFIG|SDL_GAMECONTROLLERCONFIG=$mapping|mapped"
    "SDL_GAMECONTROLLERCONFIG_FILE|SDL_GAMECONTROLLERCONFIG_FILE=$WORK/mappings.txt|mapped"
    "a malformed mapping, a missing file|SDL_GAMECONTROLLERCONFIG=not a mapping,,:;SDL_GAMECONTROLLERCONFIG_FILE=$WORK/none.txt|unmapped"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r what environment_list keys <<<"$entry"
    IFS=';' read -r -a environment <<<"$environment_list"
    commands "0 attach unmapped" "4010 press 0 dpright" "4040 release 0 dpright" "4040 stick 0 0 -30000" \
        "4060 stick 0 0 0" "4080 stop"
    start_game "${environment[@]}"
    wait_window
    expect_replay_frame 4080 "$WORK/$keys.keys" "$what"
    add_command go
    point_at_window
    press_escape_and_expect_exit
    held=$(tr '\n' ' ' <"$WORK/$keys.keys")
    echo "$what: the joystick's d-pad and stick held ${held:-nothing}"
done
