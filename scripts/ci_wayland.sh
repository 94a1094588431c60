#!/usr/bin/env bash
# The window tests on a real Wayland compositor, a private headless sway for
# each (the wayland backend of tests/harness/window.sh), several at a time:
# every case of tests/window/cases.txt that can run there; the others are
# listed with why. Builds what the tests use in build/ (the release preset).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --test --wayland
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target rizidi rizidi-replay window_request frame_check pad_twin
source tests/harness/cases.sh
game=(build/rizidi build/rizidi-replay build/tests/window/window_request build/tests/window/frame_check)
pads=(build/tests/pads/pad_twin build/rizidi-replay build/tests/window/window_request build/tests/window/frame_check)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export RIZIDI_BACKEND=wayland

# run_case NAME TOOLS SECONDS SCRIPT ARGS...: its status and time go to
# $work/NAME.status, its output to $work/NAME.log.
run_case() {
    local name=$1 tools=$2 seconds=$3 script=$4 started=$SECONDS status=0
    shift 4
    local -n case_tools=$tools
    timeout "$seconds" bash "tests/$script" "${case_tools[@]}" "$@" >"$work/$name.log" 2>&1 </dev/null || status=$?
    echo "$status $((SECONDS - started))" >"$work/$name.status"
}

names=() skipped=()
cases=$(window_cases wayland)
jobs_at_once=$(($(nproc) / 2))
((jobs_at_once >= 1)) || jobs_at_once=1
((jobs_at_once <= 4)) || jobs_at_once=4
while IFS='|' read -r verdict name tools seconds script; do
    if [[ $verdict == skip ]]; then
        skipped+=("skipped on wayland: window.$name ($tools)")
        continue
    fi
    names+=("$name")
    read -r -a words <<<"$script"
    while (($(jobs -rp | wc -l) >= jobs_at_once)); do wait -n || true; done
    run_case "$name" "$tools" "$seconds" "${words[@]}" &
done <<<"$cases"
wait

failed=()
for name in "${names[@]}"; do
    read -r status took <"$work/$name.status" || status=missing
    if [[ $status == 0 ]]; then
        echo "ok     window.$name ($took s): $(grep -v '^skipped on ' "$work/$name.log" | tail -n 1)"
        grep '^skipped on ' "$work/$name.log" | sed 's/^/    /' || true
    else
        failed+=("window.$name")
        echo "FAILED window.$name (status $status, $took s):"
        sed 's/^/    /' "$work/$name.log"
    fi
done
printf '%s\n' "${skipped[@]}"
echo "wayland: $((${#names[@]} - ${#failed[@]})) passed, ${#failed[@]} failed, ${#skipped[@]} cases skipped"
if ((${#failed[@]} > 0)); then
    echo "ci_wayland.sh: failed: ${failed[*]}" >&2
    exit 1
fi
