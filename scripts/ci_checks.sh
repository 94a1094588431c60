#!/usr/bin/env bash
# The style checks CI runs: clang-format on every C++ file of ours, clang-tidy
# (.clang-tidy) on our sources, no SDL header outside platform/, and game/
# including nothing but game/ and compiling the same on every platform. Any
# finding fails the script.
#   bash scripts/ci_checks.sh [BUILD_DIR]
# clang-tidy reads the compile commands of BUILD_DIR, by default of the debug
# preset, which is configured for it (nothing is built): the release flags
# carry GCC's link-time optimisation options, which clang rejects.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-}
if [[ -z $build_dir ]]; then
    cmake --preset debug >/dev/null
    build_dir=build-debug
fi
failed=()

mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | sort)
if [[ ${#sources[@]} -eq 0 ]]; then
    echo "ci_checks.sh: no C++ files found" >&2
    exit 1
fi

echo "== clang-format: ${#sources[@]} files"
if ! clang-format --dry-run --Werror "${sources[@]}"; then
    echo "clang-format: the files above are not formatted; run: clang-format -i FILE" >&2
    failed+=(clang-format)
fi

# tools/measure/present_floor.cpp and full_screen_floor.cpp, with the loop
# they share (floor_loop.h), are SDL alone by design: the floors the game's
# CPU share is measured against, in a window and in full screen;
# tests/keyboard_source_test.cpp, pointer_source_test.cpp and
# desktop_window_test.cpp make SDL's events and surfaces for the SDL
# displays' input and window, with the events they share (tests/sdl_events.h);
# the pads' tests (tests/pad_source_test.cpp, tests/virtual_pad.*,
# tests/pads/) plug in SDL's virtual pads.
echo "== SDL headers outside platform/"
if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2/)?SDL' -- $(printf '%s\n' "${sources[@]}" | grep -v -e '^platform/' -e '^tools/measure/present_floor\.cpp$' -e '^tools/measure/full_screen_floor\.cpp$' -e '^tools/measure/floor_loop\.h$' -e '^tests/keyboard_source_test\.cpp$' -e '^tests/pointer_source_test\.cpp$' -e '^tests/desktop_window_test\.cpp$' -e '^tests/sdl_events\.h$' -e '^tests/pad_source_test\.cpp$' -e '^tests/virtual_pad\.' -e '^tests/pads/'); then
    echo "only platform/ (and the present-only floor programs, the SDL input's and the pads' tests) may include SDL" >&2
    failed+=(sdl-includes)
fi

echo "== game/ includes only game/, and has no platform conditional"
mapfile -t game_sources < <(printf '%s\n' "${sources[@]}" | grep '^game/' || true)
if [[ ${#game_sources[@]} -ne 0 ]] &&
    grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' -- "${game_sources[@]}" |
    grep -vE '#[[:space:]]*include[[:space:]]*"game/[^"]*"'; then
    echo "game/ may include game/ headers only: the platform calls the game, not the other way round" >&2
    failed+=(game-includes)
fi
if [[ ${#game_sources[@]} -ne 0 ]] && grep -nE '^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif)\b' -- "${game_sources[@]}"; then
    echo "game/ is the same code on every platform: no conditional compilation there" >&2
    failed+=(game-conditionals)
fi

echo "== clang-tidy"
if [[ ! -f "$build_dir/compile_commands.json" ]]; then
    echo "ci_checks.sh: no $build_dir/compile_commands.json; configure it first" >&2
    exit 1
fi
mapfile -t tidy_sources < <(printf '%s\n' "${sources[@]}" | grep -E '^(game|platform|tools|bench|tests)/.*\.cpp$')
tidy_log=$(mktemp)
trap 'rm -f "$tidy_log"' EXIT
# Files not in the compile database (none should be) are named by run-clang-tidy's
# regular expression only when built, so each file of ours must be in it.
missing=()
for source in "${tidy_sources[@]}"; do
    grep -q "\"file\": \"$PWD/$source\"" "$build_dir/compile_commands.json" || missing+=("$source")
done
if [[ ${#missing[@]} -ne 0 ]]; then
    echo "clang-tidy: not in the build, so not checked: ${missing[*]}"
fi
if ! run-clang-tidy -p "$build_dir" -quiet -j "$(nproc)" "$PWD/(game|platform|tools|bench|tests)/" >"$tidy_log" 2>&1; then
    # run-clang-tidy always colours its output and names each file it runs on.
    sed 's/\x1b\[[0-9;]*m//g' "$tidy_log" |
        grep -vE '^(clang-tidy(-[0-9]+)? .*-p=|[0-9]+ warnings? generated\.$|Suppressed [0-9]+ warnings|Use -header-filter)' >&2 || true
    echo "clang-tidy: the findings above fail the check" >&2
    failed+=(clang-tidy)
fi

if [[ ${#failed[@]} -ne 0 ]]; then
    echo "checks failed: ${failed[*]}" >&2
    exit 1
fi
echo "checks passed: clang-format, SDL headers, game/ includes and conditionals, clang-tidy"
