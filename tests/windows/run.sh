#!/usr/bin/env bash
# The Windows build's checks under Wine, each in a Wine prefix and, for the
# window checks, a private X server of its own, several at a time:
#   the zip's contents;
#   every golden replay through rizidi-replay.exe gives the checked-in digests;
#   the replay tool's command-line checks;
#   the real-window checks against rizidi.exe under Xvfb with openbox (without
#   a window manager Wine takes 2 s to close a window and reports no change of
#   focus): no display, the window, the first frame, Escape, a burst then
#   Escape, close requests, Alt+F4, clean ends, steering, holding a key, the
#   input storm, full screen, and a dense screen (Wine's dots per inch at
#   200 % and 150 %);
#   the pad checks against PAD_TWIN, the Windows build of the game's test twin
#   with SDL's virtual game controllers (tests/pads/): steering, the focus,
#   Back, mappings.
# Left out, as Wine is not Windows there: the focus check (Wine reports no
# loss of focus when the focus goes to no window at all) and the resize check
# (the window manager keeps the fixed size, as Windows does, so that another
# program cannot resize the window).
#   bash tests/windows/run.sh ZIP LINUX_BUILD_DIR PAD_TWIN
# LINUX_BUILD_DIR holds the Linux build of the window tests' tools
# (tests/window/window_request and frame_check).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repository=$(cd "$here/../.." && pwd)
zip=$(realpath "${1:?usage: run.sh ZIP LINUX_BUILD_DIR PAD_TWIN}")
linux_build=$(realpath "${2:?usage: run.sh ZIP LINUX_BUILD_DIR PAD_TWIN}")
pad_twin=$(realpath "${3:?usage: run.sh ZIP LINUX_BUILD_DIR PAD_TWIN}")
for tool in wine wineboot wineserver openbox tmux unzip; do
    command -v "$tool" >/dev/null || { echo "run.sh: '$tool' is missing (scripts/ci_windows.sh installs it)" >&2; exit 1; }
done
window_request=$linux_build/tests/window/window_request
frame_check=$linux_build/tests/window/frame_check
[[ -x $window_request && -x $frame_check ]] || { echo "run.sh: no window test tools in $linux_build" >&2; exit 1; }
source "$here/wine_lib.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/rizidi-wine.XXXXXX")
cleanup() {
    local prefix
    for prefix in "$work"/template "$work"/prefix-*; do wine_end_prefix "$prefix"; done
    rm -rf "$work"
}
trap cleanup EXIT

unzip -q "$zip" -d "$work/zip"
programs=$(echo "$work"/zip/*/)
wine_stand_in "$programs/rizidi.exe" "$work/rizidi"
wine_stand_in "$programs/rizidi-replay.exe" "$work/rizidi-replay"
wine_stand_in "$pad_twin" "$work/pad_twin"
started=$SECONDS
wine_boot_prefix "$work/template"
echo "a Wine prefix booted in $((SECONDS - started)) s"

export RIZIDI_WINDOW_MANAGER="openbox --sm-disable"
export RIZIDI_WINDOW_TORN_FRAMES="Wine shows the top of one frame over the rest of the last at times"
window=("$work/rizidi" "$work/rizidi-replay" "$window_request" "$frame_check")
pads=("$work/pad_twin" "$work/rizidi-replay" "$window_request" "$frame_check")
# NAME|what runs it: WINDOW stands for the window tests' four tools, PADS
# for the pad tests'.
checks=(
    "zip|bash $here/zip_test.sh $zip $repository"
    "replay.golden|bash $repository/tests/golden/check.sh $work/rizidi-replay"
    "replay.cli|bash $repository/tests/replay/cli_test.sh $work/rizidi-replay"
    "window.no_display|bash $repository/tests/window/no_display_test.sh WINDOW $repository/platform/main_loop.cpp"
    "window.window|bash $repository/tests/window/window_test.sh WINDOW"
    "window.first_frame|bash $repository/tests/window/first_frame_test.sh WINDOW"
    "window.escape|bash $repository/tests/window/escape_test.sh WINDOW"
    "window.escape_after_burst|bash $repository/tests/window/escape_after_burst_test.sh WINDOW"
    "window.close_request|bash $repository/tests/window/close_request_test.sh WINDOW"
    "window.alt_f4|bash $here/alt_f4_test.sh WINDOW"
    "window.clean_exit|bash $here/clean_exit_test.sh WINDOW"
    "window.steer|bash $repository/tests/window/steer_test.sh WINDOW"
    "window.hold_right|bash $repository/tests/window/hold_key_test.sh WINDOW Right off"
    "window.hold_keypad_6_numlock|bash $repository/tests/window/hold_key_test.sh WINDOW KP_6 on"
    "window.soak|bash $repository/tests/window/soak_test.sh WINDOW"
    "window.pad_steer|bash $repository/tests/pads/steer_test.sh PADS"
    "window.pad_focus|bash $repository/tests/pads/focus_test.sh PADS"
    "window.pad_back|bash $repository/tests/pads/back_test.sh PADS"
    "window.pad_mapping|bash $repository/tests/pads/mapping_test.sh PADS"
    "window.full_screen|bash $repository/tests/window/full_screen_test.sh WINDOW"
    "window.dense|bash $here/dense_test.sh WINDOW"
)

# run_check NAME COMMAND...: in a prefix of its own; the replay checks with
# its Wine server started first, so that none starts under the file size limit
# of the command-line check. Its status goes to $work/NAME.status.
run_check() {
    local name=$1 prefix=$work/prefix-$1 status=0 started=$SECONDS
    shift
    wine_copy_prefix "$work/template" "$prefix"
    [[ $name != replay.* ]] || WINEPREFIX=$prefix wineserver -p
    WINEPREFIX=$prefix timeout 300 "$@" >"$work/$name.log" 2>&1 </dev/null || status=$?
    wine_end_prefix "$prefix"
    rm -rf "$prefix"
    echo "$status $((SECONDS - started))" >"$work/$name.status"
}

jobs_at_once=$(nproc)
((jobs_at_once <= ${#checks[@]})) || jobs_at_once=${#checks[@]}
for entry in "${checks[@]}"; do
    name=${entry%%|*}
    read -r -a command <<<"${entry#*|}"
    expanded=()
    for word in "${command[@]}"; do
        case $word in
            WINDOW) expanded+=("${window[@]}") ;;
            PADS) expanded+=("${pads[@]}") ;;
            *) expanded+=("$word") ;;
        esac
    done
    while (($(jobs -rp | wc -l) >= jobs_at_once)); do wait -n || true; done
    run_check "$name" "${expanded[@]}" &
done
wait

passed=0 failed=0
for entry in "${checks[@]}"; do
    name=${entry%%|*}
    read -r status took <"$work/$name.status" || status=missing
    if [[ $status == 0 ]]; then
        passed=$((passed + 1))
        echo "ok     $name ($took s): $(tail -n 1 "$work/$name.log")"
    else
        failed=$((failed + 1))
        echo "FAILED $name (status $status, $took s):"
        sed 's/^/    /' "$work/$name.log"
    fi
done
torn=$(cat "$work"/*.log | grep -c '^a torn capture' || true)
echo "torn captures taken again: $torn"
echo "wine: $passed passed, $failed failed"
((failed == 0))
