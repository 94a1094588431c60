#!/usr/bin/env bash
# Installs what is missing, builds an optimised rizidi into build/ (the release
# preset, without the tests) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release -DRIZIDI_BUILD_TESTS=OFF -DRIZIDI_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build --preset release --target rizidi -j "$(nproc)"
exec build/rizidi
