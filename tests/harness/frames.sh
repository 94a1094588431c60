# Sourced by tests/harness/window.sh, on every backend: the clock, whether a
# process runs, what a capture shows, the game's end and the game kept through
# a close request. The backend defines capture and window_shown; window.sh
# defines fail, $WORK and $GAME_PID; $FRAME_CHECK is the frame_check tool.

now_ms() { date +%s%3N; }

process_alive() {
    [[ -e /proc/$1/status ]] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null
}

# locate FILE: sets DOT_X, DOT_Y ("none" when not drawn), BLOCKS_X, BLOCKS_Y.
# Where the window may show two frames at once, torn at a row (as under Wine,
# which RIZIDI_WINDOW_TORN_FRAMES then names), a capture with the dot split
# or, beside a dot, no outline edge on an axis is taken again: every frame the
# game draws has both.
locate() {
    local word retakes=0
    until read -r word DOT_X DOT_Y word BLOCKS_X BLOCKS_Y < <("$FRAME_CHECK" locate "$1") &&
        [[ -z ${RIZIDI_WINDOW_TORN_FRAMES:-} || $DOT_X == none || ($BLOCKS_X != none && $BLOCKS_Y != none) ]]; do
        [[ -n ${RIZIDI_WINDOW_TORN_FRAMES:-} ]] || fail "cannot read the capture $1"
        ((++retakes <= 5)) || fail "cannot read the capture $1, nor the 5 taken after it"
        echo "a torn capture ($RIZIDI_WINDOW_TORN_FRAMES): taking another" >&2
        capture "$1"
    done
    [[ -n ${BLOCKS_Y:-} ]] || fail "frame_check found nothing in $1"
}

# wait_frame: the first capture that shows the player's dot; sets FIRST_FRAME_MS.
wait_frame() {
    local deadline=$(($(now_ms) + 15000))
    for ((;;)); do
        capture "$WORK/frame.ppm"
        locate "$WORK/frame.ppm"
        [[ $DOT_X != none ]] && break
        process_alive "$GAME_PID" || fail "the game ended before its first frame"
        (($(now_ms) < deadline)) || fail "the window showed no frame within 15 s"
        sleep 0.01
    done
    FIRST_FRAME_MS=$(now_ms)
}

# picture_now: the dot and the outlines in a fresh capture; sets PICTURE to
# "DOT_X BLOCKS_X", and DOT_X and the rest as locate does.
picture_now() {
    capture "$WORK/frame.ppm"
    locate "$WORK/frame.ppm"
    [[ $DOT_X != none ]] || fail "the dot disappeared"
    PICTURE="$DOT_X $BLOCKS_X"
}

# settle_picture WHAT: waits, up to 5 s after WHAT, until four captures in a
# row, a tenth of a second apart, show the dot and the outlines where the one
# before did (SETTLED=stops) or somewhere else (SETTLED=moves); PICTURE is
# the last one's.
settle_picture() {
    local previous still=0 moving=0 deadline=$(($(now_ms) + 5000))
    picture_now
    previous=$PICTURE
    until ((still == 4 || moving == 4)); do
        (($(now_ms) < deadline)) || fail "$1: the picture neither stopped nor moved on, now at $previous"
        sleep 0.1
        picture_now
        if [[ $PICTURE == "$previous" ]]; then still=$((still + 1)) moving=0; else moving=$((moving + 1)) still=0; fi
        previous=$PICTURE
    done
    if ((still == 4)); then SETTLED=stops; else SETTLED=moves; fi
}

# expect_game_kept WHAT: after WHAT, sent once $WORK/before.ppm was captured,
# the game is still running a second later, its window still shown and
# showing new frames. A close request is taken at the game's next pass, some
# 10 ms on, so a second is well after.
expect_game_kept() {
    local deadline=$(($(now_ms) + 1000))
    while (($(now_ms) < deadline)); do
        process_alive "$GAME_PID" || fail "the game ended after $1"
        sleep 0.05
    done
    window_shown || fail "the window is no longer shown after $1"
    capture "$WORK/after.ppm"
    ! cmp -s "$WORK/before.ppm" "$WORK/after.ppm" || fail "the window shows no new frame after $1"
}

# wait_game_end MS: waits up to MS for the game to end; sets GAME_STATUS and
# GAME_END_MS and forgets GAME_PID, or fails.
wait_game_end() {
    local deadline=$(($(now_ms) + $1))
    while process_alive "$GAME_PID"; do
        (($(now_ms) < deadline)) || fail "the game was still running $1 ms later"
        sleep 0.005
    done
    GAME_END_MS=$(now_ms)
    GAME_STATUS=0
    wait "$GAME_PID" 2>/dev/null || GAME_STATUS=$?
    GAME_PID=
}
