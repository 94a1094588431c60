#!/usr/bin/env bash
# The game on the desktops players use, each in a runtime folder of its own:
# GNOME's mutter and KDE's KWin headless, Weston in a private X server whose
# keyboard is its seat, each through its Xwayland and natively, and openbox
# on a private Xvfb beside them (tests/desktops/run.sh),
# the cases of tests/window/cases.txt whose desktop column says "run". Lists
# the cases no desktop runs, with why, and each desktop those it skipped.
# Builds what the tests use in build/ (the release preset).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --test --desktops
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target rizidi rizidi-replay frame_check window_request screen_dot kwin_keys
tools=(build/rizidi build/rizidi-replay build/tests/window/frame_check build/tests/window/window_request
    build/tests/desktops/screen_dot build/tests/desktops/kwin_keys)
source tests/harness/cases.sh
window_cases desktop | sed -n 's/^skip|\([^|]*\)|\(.*\)$/skipped on the desktops: window.\1 (\2)/p'
export DESKTOP_CASES_LISTED=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=("mutter xwayland" "mutter native" "kwin xwayland" "kwin native" "weston xwayland" "weston native" "openbox x11")
# Two desktops at a time, each with its own runtime folder and compositor;
# their output is printed in order once all have ended.
for run in "${runs[@]}"; do
    while (($(jobs -rp | wc -l) >= 2)); do wait -n || true; done
    # shellcheck disable=SC2086 # the desktop and the way
    (bash tests/desktops/run.sh $run "${tools[@]}" >"$work/${run/ /-}.log" 2>&1 </dev/null
        echo $? >"$work/${run/ /-}.status") &
done
wait
passed=0
failed=()
for run in "${runs[@]}"; do
    echo "== $run"
    cat "$work/${run/ /-}.log"
    if [[ $(cat "$work/${run/ /-}.status" 2>/dev/null) == 0 ]]; then
        passed=$((passed + 1))
    else
        failed+=("$run")
    fi
done
echo "desktops: $passed passed, ${#failed[@]} failed"
if ((${#failed[@]} > 0)); then
    echo "ci_desktops.sh: failed: ${failed[*]}" >&2
    exit 1
fi
