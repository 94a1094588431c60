#!/usr/bin/env bash
# Installs what is missing, builds rizidi with its tests into build/ (the
# release preset) and runs every test; any failure fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --test
jobs=$(nproc)
cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"
