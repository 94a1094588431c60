#!/usr/bin/env bash
# The game on one headless desktop, one way (openbox on Xvfb: the way x11):
# every case of tests/window/cases.txt whose desktop column says "run" and
# that the desktop lets through there, each in turn, its body the one of that
# name in cases.sh, and a line for each case it cannot run, with why (the
# cases no desktop runs too, unless DESKTOP_CASES_LISTED is set, as
# scripts/ci_desktops.sh does, which lists them once).
#   run.sh mutter|kwin|weston|openbox xwayland|native|x11 RIZIDI RIZIDI_REPLAY FRAME_CHECK WINDOW_REQUEST SCREEN_DOT KWIN_KEYS
# Ends with status 1 if any case failed.
if (($# != 8)); then
    echo "usage: $0 mutter|kwin|weston|openbox xwayland|native|x11 RIZIDI RIZIDI_REPLAY FRAME_CHECK WINDOW_REQUEST SCREEN_DOT KWIN_KEYS" >&2
    exit 2
fi
DESKTOP=$1 WAY=$2 GAME=$3 REPLAY=$4 FRAME_CHECK=$5 WINDOW_REQUEST=$6 SCREEN_DOT=$7 KWIN_KEYS=$8
here=$(dirname "$0")
source "$here/lib.sh"
source "$here/../harness/$DESKTOP.sh"
case $WAY in
    # openbox's X server is no Xwayland, but its X clients are met the same way.
    xwayland | x11) source "$here/xwayland.sh" ;;
    native) source "$here/native_$DESKTOP.sh" ;;
    *) echo "run.sh: no way '$WAY'" >&2; exit 2 ;;
esac
source "$here/cases.sh"
source "$here/../harness/cases.sh"
# display_lost, which ends the compositor, comes last.
CASES=() listed=()
declare -A SCRIPT CASE_SECONDS
while IFS='|' read -r verdict name rest; do
    if [[ $verdict == skip ]]; then
        listed+=("skipped on the desktops: window.$name ($rest)")
        continue
    fi
    IFS='|' read -r _ CASE_SECONDS[$name] SCRIPT[$name] <<<"$rest"
    [[ $name == display_lost ]] || CASES+=("$name")
done < <(window_cases desktop)
CASES+=(display_lost)
# DESKTOP_CASES="NAME..." runs only those.
[[ -z ${DESKTOP_CASES:-} ]] || read -r -a CASES <<<"$DESKTOP_CASES"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/rizidi-desktop.XXXXXX")
cleanup() {
    local status=$?
    game_cleanup
    way_end
    "${DESKTOP}_stop" TERM
    [[ -n ${DESKTOP_KEEP_WORK:-} ]] || rm -rf "$WORK"
    exit "$status"
}
trap cleanup EXIT

kill_display() { kill -KILL "$COMPOSITOR_PID"; }

EXPECTED_TITLE=$(sed -n 's/.*kWindowTitle = "\(.*\)";/\1/p' "$here/../../game/game.h")
open_line=$(grep -n 'display_open(' "$here/../../platform/main_loop.cpp" | cut -d: -f1)
NO_DISPLAY_REPORT=$(printf '\r\nAborting due to runtime error 1 (illegal function call) at line %d of main_loop.cpp::()\r\n\r\n_' "$open_line")
NO_DISPLAY_REPORT=${NO_DISPLAY_REPORT%_}
NO_SEAT_LINE="rizidi: the Wayland compositor offers no seat (no keyboard): playing through X11 instead"

headless_frame "$WORK/expected.ppm" 4000
locate "$WORK/expected.ppm"
START_DOT_X=$DOT_X START_DOT_Y=$DOT_Y

"${DESKTOP}_start" "$WORK" "$SCREEN_WIDTH" "$SCREEN_HEIGHT" || fail "$DESKTOP did not start: $(tail -n 5 "$COMPOSITOR_LOG")"
way_begin
# What the window tests' desktop backend needs to reach this desktop
# (tests/harness/window_desktop.sh).
{
    declare -p DESKTOP WAY SCREEN_DOT KWIN_KEYS COMPOSITOR_PID COMPOSITOR_ENV COMPOSITOR_LOG
    [[ -z ${SEAT_DISPLAY:-} ]] || declare -p SEAT_DISPLAY
    [[ -z ${CAST_NODE:-} ]] || declare -p CAST_NODE
    [[ -z ${KEYS_PID:-} ]] || declare -p KEYS_PID KEYS_DIR
} >"$WORK/desktop.state"

# run_case NAME: the case's body in cases.sh where it has one, else its
# script in the window tests' words on the desktop backend.
run_case() {
    local words
    if declare -F "case_$1" >/dev/null; then
        (
            trap game_cleanup EXIT
            "case_$1"
        )
        return
    fi
    read -r -a words <<<"${SCRIPT[$1]}"
    RIZIDI_BACKEND=desktop RIZIDI_DESKTOP_STATE=$WORK/desktop.state timeout "${CASE_SECONDS[$1]}" \
        bash "$here/../${words[0]}" "$GAME" "$REPLAY" "$WINDOW_REQUEST" "$FRAME_CHECK" "${words[@]:1}" </dev/null
}

# Defects still open, each with why: the case runs, its failure is reported
# as the defect it is and fails nothing; its passing fails the run, so that
# the entry goes.
declare -A KNOWN_DEFECTS=()

passed=() failed=() skipped=() known=()
for name in "${CASES[@]}"; do
    missing=
    [[ -n ${NEEDS[$name]+set} ]] || fail "no NEEDS for the case $name in $here/cases.sh"
    for word in ${NEEDS[$name]}; do
        has "$word" || { missing=$word; break; }
    done
    if [[ -n $missing ]]; then
        why=${BACKEND_LACKS[$missing]}
        echo "-- $DESKTOP $WAY: skipped $name: $why"
        skipped+=("$name")
        continue
    fi
    echo "-- $DESKTOP $WAY: $name"
    if run_case "$name"; then
        if [[ -n ${KNOWN_DEFECTS["$DESKTOP $WAY $name"]:-} ]]; then
            echo "FAIL: $name passes now: drop it from the known defects in $0" >&2
            failed+=("$name")
        else
            passed+=("$name")
        fi
    elif [[ -n ${KNOWN_DEFECTS["$DESKTOP $WAY $name"]:-} ]]; then
        echo "-- $DESKTOP $WAY: $name failed, a known defect: ${KNOWN_DEFECTS["$DESKTOP $WAY $name"]}"
        known+=("$name")
    else
        failed+=("$name")
    fi
    compositor_alive "$COMPOSITOR_PID" || [[ $name == display_lost ]] || fail "$DESKTOP ended during $name"
done
[[ -n ${DESKTOP_CASES_LISTED:-} ]] || printf '%s\n' "${listed[@]}"
echo "$DESKTOP $WAY: ${#passed[@]} passed (${passed[*]}), ${#failed[@]} failed (${failed[*]}), ${#known[@]} known defects (${known[*]}), ${#skipped[@]} skipped (${skipped[*]})"
((${#failed[@]} == 0))
