#!/usr/bin/env bash
# The Windows stage of CI: makes the Windows zip (scripts/windows.sh) and runs
# its checks under Wine (tests/windows/run.sh), with the window checks' tools
# from the Linux release build in build/ and the pad checks' twin from the
# Windows build.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh --test --wine

started=$SECONDS
bash scripts/windows.sh
echo "ci_windows: the zip made in $((SECONDS - started)) s"
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target window_request frame_check >/dev/null
zips=(build-windows/rizidi-*-win64.zip)
((${#zips[@]} == 1)) || { echo "ci_windows: expected one zip in build-windows/, found: ${zips[*]}" >&2; exit 1; }
bash tests/windows/run.sh "${zips[0]}" build build-windows/cmake/tests/pads/pad_twin.exe
