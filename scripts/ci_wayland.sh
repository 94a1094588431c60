#!/usr/bin/env bash
# The game on a real Wayland compositor, a private headless sway for each
# test (tests/wayland/): the window floats at 800 x 600, shows the headless
# frame, steers, ignores close requests, ends on Escape, keeps whole frames
# when tiled anyway, and ends with status 1 and its line when the compositor
# goes away. Builds what the tests use in build/ (the release preset).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --test --wayland
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target rizidi rizidi-replay frame_check
tools=(build/rizidi build/rizidi-replay build/tests/window/frame_check)
passed=0
failed=()
for test in tests/wayland/*_test.sh; do
    echo "== $test"
    if bash "$test" "${tools[@]}"; then
        passed=$((passed + 1))
    else
        failed+=("$test")
    fi
done
echo "wayland: $passed passed, ${#failed[@]} failed"
if ((${#failed[@]} > 0)); then
    echo "ci_wayland.sh: failed: ${failed[*]}" >&2
    exit 1
fi
