#!/usr/bin/env bash
# Installs what is missing, builds rizidi with its tests into build/ and runs
# every test; any failure fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --test
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DRIZIDI_BUILD_TESTS=ON -DRIZIDI_BUILD_BENCHMARKS=ON
cmake --build build -j "$(nproc)"
ctest --test-dir build --output-on-failure -j "$(nproc)"
