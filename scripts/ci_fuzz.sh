#!/usr/bin/env bash
# Fuzzing in CI: the key-script parser under libFuzzer with AddressSanitizer
# and UndefinedBehaviorSanitizer (tests/fuzz/), seeded from the golden key
# scripts and the small corpus in tests/fuzz/corpus, for a bounded time on
# every core. Fails on any crash, leak, timeout, memory blow-up or broken
# property, showing the input that did it; prints how many inputs were tried
# and how large the corpus grew. The corpus it grows lives in a temporary
# folder, never in the clone; the inputs that fail are kept in the cache
# (RIZIDI_CACHE_DIR, default ~/.cache/rizidi), in fuzz-failures/.
#   bash scripts/ci_fuzz.sh [SECONDS]
# SECONDS defaults to 90; RIZIDI_FUZZ_JOBS sets the workers (default: one a core).
set -euo pipefail
cd "$(dirname "$0")/.."
repository=$PWD
seconds=${1:-90}
jobs=${RIZIDI_FUZZ_JOBS:-$(nproc)}
bash scripts/setup.sh --test

build=$repository/build-fuzz
cmake -S tests/fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/rizidi-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus" "$work/tmp"
started=$SECONDS
status=0
# Each input gets 10 s and 2 GB: the parser takes microseconds and kilobytes
# for inputs of 4 KiB, so either is a fault of its own.
TMPDIR=$work/tmp "$build/key_script_fuzz" -fork="$jobs" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -dict="$repository/tests/fuzz/key_script.dict" -artifact_prefix="$work/" \
    "$work/corpus" "$repository/tests/golden/keys" "$repository/tests/fuzz/corpus" >"$work/log" 2>&1 || status=$?
elapsed=$((SECONDS - started))

# The fork mode's last progress line: "#EXECS: cov: ... corp: UNITS ... time: ...".
last=$(grep -E '^#[0-9]+: ' "$work/log" | tail -1 || true)
execs=${last%%:*}
execs=${execs#\#}
corpus=$(find "$work/corpus" -type f | wc -l)
artifacts=("$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*)
kept=${RIZIDI_CACHE_DIR:-$HOME/.cache/rizidi}/fuzz-failures
found=0
for artifact in "${artifacts[@]}"; do
    [[ -e $artifact ]] || continue
    found=$((found + 1))
    mkdir -p "$kept"
    cp "$artifact" "$kept/"
    echo "fuzz: $kept/${artifact##*/}, $(stat -c %s "$artifact") bytes:" >&2
    od -An -c "$artifact" | head -20 >&2
done
if ((status != 0 || found > 0)) || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|property broken' "$work/log"; then
    grep -E -B2 -A30 'ERROR:|runtime error:|property broken' "$work/log" | head -80 >&2 || tail -40 "$work/log" >&2
    echo "fuzz: the key-script parser failed after ${execs:-?} inputs in $elapsed s (status $status);" \
        "reproduce with $build/key_script_fuzz $kept/FILE" >&2
    exit 1
fi
[[ -n $execs ]] || { tail -20 "$work/log" >&2; echo "fuzz: no progress reported" >&2; exit 1; }
echo "fuzz: $execs inputs tried on $jobs workers in $elapsed s, nothing found; corpus $corpus inputs (from" \
    "$(find tests/golden/keys tests/fuzz/corpus -type f | wc -l) seeds)"
