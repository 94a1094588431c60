#!/usr/bin/env bash
# The game on the desktops players use, each headless in a runtime folder of
# its own: GNOME's mutter, KDE's KWin and Weston, through their Xwayland and
# natively, and openbox on a private Xvfb beside them (tests/desktops/run.sh),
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
passed=0
failed=()
for run in "mutter xwayland" "mutter native" "kwin xwayland" "kwin native" "weston xwayland" "weston native" \
    "openbox x11"; do
    echo "== $run"
    # shellcheck disable=SC2086 # the desktop and the way
    if bash tests/desktops/run.sh $run "${tools[@]}"; then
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
