#!/usr/bin/env bash
# Makes the Debian package, unpacks it into a scratch root and checks what a
# player gets from it: exactly the expected files, a valid desktop entry,
# icons of their sizes, man pages that render cleanly, and installed programs
# that run and give the same bytes as the build's own rizidi-replay.
#   package_test.sh BUILD_DIR SCRATCH_DIR BUILT_RIZIDI_REPLAY
set -euo pipefail
if [[ $# -ne 3 ]]; then
    echo "usage: package_test.sh BUILD_DIR SCRATCH_DIR BUILT_RIZIDI_REPLAY" >&2
    exit 2
fi
build_dir=$1
scratch=$2
built_replay=$3

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

rm -rf "$scratch"
mkdir -p "$scratch"
if ! cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log" >&2
    echo "FAIL: cpack could not make the package" >&2
    exit 1
fi
shopt -s nullglob
debs=("$scratch"/out/rizidi_*.deb)
shopt -u nullglob
if [[ ${#debs[@]} -ne 1 ]]; then
    echo "FAIL: expected one rizidi_*.deb in $scratch/out, found ${#debs[@]}" >&2
    exit 1
fi
deb=${debs[0]}
echo "package: $deb"

[[ $(dpkg-deb -f "$deb" Package) == rizidi ]] || fail "Package is not 'rizidi'"
[[ $(dpkg-deb -f "$deb" Section) == games ]] || fail "Section is not 'games'"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
grep -Eq '(^|, )libsdl2-2\.0-0( |,|$)' <<<"$depends" || fail "Depends does not name SDL2's runtime, libsdl2-2.0-0"

root=$scratch/root
dpkg-deb -x "$deb" "$root"

# Exactly these files, nothing missing and nothing stray.
icon_sizes=(32 48 64 128 256)
expected=(
    usr/bin/rizidi
    usr/bin/rizidi-replay
    usr/share/applications/rizidi.desktop
    usr/share/man/man1/rizidi-replay.1.gz
    usr/share/man/man6/rizidi.6.gz
)
for size in "${icon_sizes[@]}"; do expected+=("usr/share/icons/hicolor/${size}x${size}/apps/rizidi.png"); done
expected_list=$(printf '%s\n' "${expected[@]}" | sort)
found_list=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)
if [[ "$found_list" != "$expected_list" ]]; then
    fail "the package's files differ from the expected ones (< expected, > found):"
    diff <(echo "$expected_list") <(echo "$found_list") >&2 || true
fi

for program in rizidi rizidi-replay; do
    path=$root/usr/bin/$program
    [[ -x "$path" ]] || fail "$program is not executable"
    if ldd "$path" | grep -q 'not found'; then fail "$program needs a library that is not installed"; fi
done

desktop-file-validate "$root/usr/share/applications/rizidi.desktop" || fail "desktop-file-validate rejects the entry"
grep -qx 'Exec=rizidi' "$root/usr/share/applications/rizidi.desktop" || fail "the desktop entry does not start rizidi"

for size in "${icon_sizes[@]}"; do
    icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/rizidi.png
    file -b "$icon" | grep -q "^PNG image data, $size x $size," || fail "icon $icon is not a $size x $size PNG"
done

for page in man6/rizidi.6.gz man1/rizidi-replay.1.gz; do
    warnings=$(gzip -dc "$root/usr/share/man/$page" | groff -man -ww -z 2>&1) || fail "groff fails on $page"
    [[ -z "$warnings" ]] || fail "groff warns on $page: $warnings"
done

installed_replay=$root/usr/bin/rizidi-replay
if "$installed_replay" --passes 4000 --state >"$scratch/installed.state" &&
    "$built_replay" --passes 4000 --state >"$scratch/built.state"; then
    cmp -s "$scratch/installed.state" "$scratch/built.state" ||
        fail "the installed rizidi-replay prints another state than the built one"
    head -4 "$scratch/installed.state" | grep -qx 'cars 4000' || fail "the installed rizidi-replay did not make 4000 cars"
else
    fail "rizidi-replay --passes 4000 --state did not exit 0"
fi
status=0
"$installed_replay" --no-such-option 2>"$scratch/bad_option.err" || status=$?
[[ $status -eq 2 && $(wc -l <"$scratch/bad_option.err") -eq 1 ]] ||
    fail "a bad option gave status $status and not one line of error"

# Without a display the installed game reports error 1 and ends with status 1.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$root/usr/bin/rizidi" 2>"$scratch/no_display.err" || status=$?
[[ $status -eq 1 ]] || fail "rizidi without a display ended with status $status, not 1"
grep -q 'Aborting due to runtime error 1 (illegal function call) at line' "$scratch/no_display.err" ||
    fail "rizidi without a display wrote no error report: $(head -c 500 "$scratch/no_display.err")"

if [[ $failures -ne 0 ]]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package checks passed"
