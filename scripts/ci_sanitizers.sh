#!/usr/bin/env bash
# Builds rizidi with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/) and with ThreadSanitizer (build-tsan/), and runs the whole test
# suite under each. The test presets set the sanitizer options so that any
# report ends the process with a failing status, and so fails its test.
#   bash scripts/ci_sanitizers.sh [asan] [tsan]    (default: both)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --test
presets=("$@")
[[ ${#presets[@]} -eq 0 ]] && presets=(asan tsan)
jobs=$(nproc)
for preset in "${presets[@]}"; do
    case "$preset" in
        asan | tsan) ;;
        *) echo "ci_sanitizers.sh: unknown preset '$preset' (asan or tsan)" >&2; exit 2 ;;
    esac
    echo "== $preset: build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    echo "== $preset: tests"
    ctest --preset "$preset" -j "$jobs"
done
