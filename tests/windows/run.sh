#!/usr/bin/env bash
# The Windows build's checks under Wine, each in a Wine prefix and, for the
# window checks, a private X server of its own, several at a time:
#   the zip's contents;
#   every golden replay through rizidi-replay.exe gives the checked-in digests;
#   the replay tool's command-line checks;
#   the window tests (tests/window/cases.txt) on the wine backend: against
#   rizidi.exe, or for the pad cases PAD_TWIN, the Windows build of the
#   game's test twin with SDL's virtual game controllers (tests/pads/), under
#   Xvfb with openbox; the cases that cannot run under Wine are listed, with
#   why, before the first check and after the last.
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
source "$repository/tests/harness/wine.sh"
source "$repository/tests/harness/cases.sh"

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

export RIZIDI_BACKEND=wine
game=("$work/rizidi" "$work/rizidi-replay" "$window_request" "$frame_check")
pads=("$work/pad_twin" "$work/rizidi-replay" "$window_request" "$frame_check")
# NAME|time limit|what runs it: GAME stands for the window tests' four
# tools, PADS for the pad tests'.
checks=(
    "zip|300|bash $here/zip_test.sh $zip $repository"
    "replay.golden|300|bash $repository/tests/golden/check.sh $work/rizidi-replay"
    "replay.cli|300|bash $repository/tests/replay/cli_test.sh $work/rizidi-replay"
)
skipped=()
cases=$(window_cases wine)
while IFS='|' read -r verdict name tools seconds script; do
    if [[ $verdict == skip ]]; then
        skipped+=("skipped on wine: window.$name ($tools)")
        continue
    fi
    read -r -a words <<<"$script"
    ((seconds >= 300)) || seconds=300
    checks+=("window.$name|$seconds|bash $repository/tests/${words[0]} ${tools^^} ${words[*]:1}")
done <<<"$cases"
printf '%s\n' "${skipped[@]}"

# run_check NAME SECONDS COMMAND...: in a prefix of its own; the replay
# checks with its Wine server started first, so that none starts under the
# file size limit of the command-line check. Its status goes to
# $work/NAME.status.
run_check() {
    local name=$1 seconds=$2 prefix=$work/prefix-$1 status=0 started=$SECONDS
    shift 2
    wine_copy_prefix "$work/template" "$prefix"
    [[ $name != replay.* ]] || WINEPREFIX=$prefix wineserver -p
    WINEPREFIX=$prefix timeout "$seconds" "$@" >"$work/$name.log" 2>&1 </dev/null || status=$?
    wine_end_prefix "$prefix"
    rm -rf "$prefix"
    echo "$status $((SECONDS - started))" >"$work/$name.status"
}

jobs_at_once=$(nproc)
((jobs_at_once <= ${#checks[@]})) || jobs_at_once=${#checks[@]}
for entry in "${checks[@]}"; do
    IFS='|' read -r name seconds command_line <<<"$entry"
    read -r -a command <<<"$command_line"
    expanded=()
    for word in "${command[@]}"; do
        case $word in
            GAME) expanded+=("${game[@]}") ;;
            PADS) expanded+=("${pads[@]}") ;;
            *) expanded+=("$word") ;;
        esac
    done
    while (($(jobs -rp | wc -l) >= jobs_at_once)); do wait -n || true; done
    run_check "$name" "$seconds" "${expanded[@]}" &
done
wait

passed=0 failed=0
for entry in "${checks[@]}"; do
    name=${entry%%|*}
    read -r status took <"$work/$name.status" || status=missing
    if [[ $status == 0 ]]; then
        passed=$((passed + 1))
        echo "ok     $name ($took s): $(grep -v '^skipped on ' "$work/$name.log" | tail -n 1)"
        grep '^skipped on ' "$work/$name.log" | sed 's/^/    /' || true
    else
        failed=$((failed + 1))
        echo "FAILED $name (status $status, $took s):"
        sed 's/^/    /' "$work/$name.log"
    fi
done
torn=$(cat "$work"/*.log | grep -c '^a torn capture' || true)
echo "torn captures taken again: $torn"
printf '%s\n' "${skipped[@]}"
echo "wine: $passed passed, $failed failed, ${#skipped[@]} cases skipped"
((failed == 0))
