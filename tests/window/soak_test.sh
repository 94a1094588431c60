#!/usr/bin/env bash
# Soak: the game under a storm of input for about half a minute: the arrows
# and the keypad's arrows held and released in every combination, bursts of
# more keys than the queue holds, letters, F-keys but F11, Home and End, Alt+F4 and
# Ctrl+C typed as keys, close requests, NumLock switched, the focus moved
# away and back. The game must stay up, keep its memory flat, keep showing
# new frames, and still end at once with status 0 on Escape, saying nothing.
# Extra argument: the storm's length in seconds (default 25).
source "$(dirname "$0")/../harness/window.sh"
storm_seconds=${1:-25}

rss_margin_kib=1024

start_display 1280x1024
show_game
# Memory is measured from once the first frames have been shown.
wait_until_ms $((FIRST_FRAME_MS + 1000))
rss_start=$(rss_kib "$GAME_PID")
rss_peak=$rss_start

arrows=(Up Down Left Right)
keypad_arrows=(KP_Up KP_Down KP_Left KP_Right)
# Never Escape, and never Ctrl with '[', which some keyboards turn into Escape.
# Never F11 either, which switches to full screen and its surface of another
# size: the full-screen test switches to and fro and checks the memory.
typed=({a..z} {0..9} space minus equal comma period slash semicolon apostrophe bracketleft bracketright grave
    backslash Return BackSpace Tab F{1..10} F12 Home End Prior Next Insert Delete KP_Home KP_End KP_Prior KP_Next
    KP_Begin KP_Insert KP_Delete KP_Add KP_Subtract KP_Multiply KP_Divide KP_Enter KP_5 Up Down Left Right
    shift+a shift+1 ctrl+a ctrl+z alt+x)
burst_length=20
RANDOM=1

keys_typed=0 combinations=0 close_requests=0 focus_moves=0 numlock_switches=0 rounds=0 frames_compared=0
numlock=off
capture "$WORK/previous.ppm"
storm_end=$(($(now_ms) + storm_seconds * 1000))
next_check=$(($(now_ms) + 4000))

check_running() {
    process_alive "$GAME_PID" || fail "the game ended during the storm (round $rounds)"
    capture "$WORK/now.ppm"
    ! cmp -s "$WORK/previous.ppm" "$WORK/now.ppm" || fail "the window showed no new frame in round $rounds"
    mv "$WORK/now.ppm" "$WORK/previous.ppm"
    frames_compared=$((frames_compared + 1))
    local rss
    rss=$(rss_kib "$GAME_PID")
    ((rss > rss_peak)) && rss_peak=$rss
    echo "round $rounds: running, new frame shown, RSS $rss KiB"
}

while (($(now_ms) < storm_end)); do
    rounds=$((rounds + 1))
    # Hold a combination of the four directions, from one key set or the other.
    combination=$((rounds % 16))
    if (((rounds / 16) % 2 == 0)); then set=("${arrows[@]}"); else set=("${keypad_arrows[@]}"); fi
    held=()
    for bit in 0 1 2 3; do (((combination >> bit) & 1)) && held+=("${set[bit]}"); done
    ((${#held[@]} > 0)) && key_down "${held[@]}"
    combinations=$((combinations + 1))

    burst=()
    for ((i = 0; i < burst_length; ++i)); do burst+=("${typed[RANDOM % ${#typed[@]}]}"); done
    key --delay 1 "${burst[@]}"
    keys_typed=$((keys_typed + burst_length + ${#held[@]}))

    ((${#held[@]} > 0)) && key_up "${held[@]}"

    if ((rounds % 3 == 0)); then
        # A window manager that takes Alt+F4 for itself (openbox) holds the
        # keyboard from F4 on, so that the program never sees Alt come up:
        # under Wine, which keeps its own key state, Alt then stays down, and
        # a later Enter would be Alt+Enter, the full-screen switch. Alt
        # tapped alone brings it up.
        key alt+F4 ctrl+c alt
        keys_typed=$((keys_typed + 2))
        close_request 3
        close_requests=$((close_requests + 3))
    fi
    if ((rounds % 5 == 0)); then
        key_down Right
        focus_to none
        key a b c
        focus_to "$WINDOW"
        key_up Right
        keys_typed=$((keys_typed + 4))
        focus_moves=$((focus_moves + 2))
    fi
    if ((rounds % 7 == 0)); then
        if [[ $numlock == off ]]; then numlock=on; else numlock=off; fi
        numlock "$numlock"
        numlock_switches=$((numlock_switches + 1))
    fi
    if (($(now_ms) >= next_check)); then
        check_running
        next_check=$(($(now_ms) + 4000))
    fi
done

# Nothing left held, the focus back, and the queue drained.
key_up "${arrows[@]}" "${keypad_arrows[@]}" shift ctrl alt
numlock off
focus_to "$WINDOW"
point_at_window
check_running
rss_end=$(rss_kib "$GAME_PID")

echo "storm of $storm_seconds s: $rounds rounds, $keys_typed keys typed, $combinations arrow combinations held," \
    "$close_requests close requests, $focus_moves focus moves, $numlock_switches NumLock switches," \
    "$frames_compared new frames seen"
locate "$WORK/previous.ppm"
echo "the storm left the dot at screen ($DOT_X, $DOT_Y) and the outlines at ($BLOCKS_X, $BLOCKS_Y)"
echo "RSS: $rss_start KiB at the start, $rss_peak KiB at most, $rss_end KiB at the end"
((rss_end <= rss_start + rss_margin_kib)) ||
    fail "the game's memory grew from $rss_start KiB to $rss_end KiB, more than $rss_margin_kib KiB"

press_escape_and_expect_exit
echo "Escape then ended the game with status 0 in $ESCAPE_TO_END_MS ms, nothing on its standard error"
