#!/usr/bin/env bash
# Installs what is missing, builds an optimised rizidi into build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DRIZIDI_BUILD_TESTS=OFF -DRIZIDI_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build --target rizidi -j "$(nproc)"
exec build/rizidi
