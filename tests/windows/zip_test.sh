#!/usr/bin/env bash
# The Windows zip: one folder holding the two programs, the player's
# README.txt and the licences, nothing else; the programs 64-bit, the game a
# windows-subsystem program (no console window beside it) and the replay tool
# a console one, and neither needs a library that Windows does not ship.
# Arguments: the zip, and the repository it was made from.
set -euo pipefail
zip=${1:?usage: zip_test.sh ZIP REPOSITORY}
repository=${2:?usage: zip_test.sh ZIP REPOSITORY}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../harness/checks.sh"

objdump=x86_64-w64-mingw32-objdump
command -v "$objdump" >/dev/null || { echo "zip_test: $objdump is missing (binutils-mingw-w64-x86-64)" >&2; exit 1; }
folder=$(basename "$zip" .zip)
[[ $folder =~ ^rizidi-[0-9]+\.[0-9]+\.[0-9]+-win64$ ]] || fail "the zip is named $folder.zip, not rizidi-VERSION-win64.zip"
unzip -q "$zip" -d "$work" || { echo "FAIL: cannot unpack $zip" >&2; exit 1; }

expected=(README.txt SDL2-LICENSE.txt rizidi-replay.exe rizidi.exe)
# The game's licence travels with it once the repository has one.
[[ -f $repository/LICENSE ]] && expected+=(LICENSE.txt)
listed=$(cd "$work" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort)
wanted=$( (echo "$folder" && printf "$folder/%s\n" "${expected[@]}") | LC_ALL=C sort)
[[ $listed == "$wanted" ]] || fail "the zip holds"$'\n'"$listed"$'\n'"not"$'\n'"$wanted"
dir=$work/$folder

# Libraries every 64-bit Windows has; the C++ runtime, winpthreads and SDL
# must be inside the programs.
system_dlls=" advapi32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll setupapi.dll "
system_dlls+=" shell32.dll user32.dll version.dll winmm.dll "
for entry in "rizidi.exe|Windows GUI" "rizidi-replay.exe|Windows CUI"; do
    program=${entry%%|*} subsystem=${entry#*|}
    [[ -f $dir/$program ]] || continue
    headers=$("$objdump" -p "$dir/$program" 2>&1) || { fail "$program is not a Windows program: $headers"; continue; }
    grep -q 'file format pei-x86-64' <<<"$headers" || fail "$program is not a 64-bit Windows program"
    grep -Eq "^Subsystem[[:space:]].*\($subsystem\)" <<<"$headers" ||
        fail "$program is not of the $subsystem subsystem: $(grep '^Subsystem' <<<"$headers")"
    mapfile -t dlls < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr '[:upper:]' '[:lower:]')
    ((${#dlls[@]} > 0)) || fail "$program names no library at all, so its imports were not read"
    for dll in "${dlls[@]}"; do
        [[ $system_dlls == *" $dll "* ]] || fail "$program needs $dll, which Windows does not ship"
    done
done

# Text files with Windows line ends throughout.
for text in README.txt SDL2-LICENSE.txt LICENSE.txt; do
    [[ -f $dir/$text ]] || continue
    [[ -s $dir/$text ]] || fail "$text is empty"
    (($(grep -c $'\r$' "$dir/$text") == $(wc -l <"$dir/$text"))) || fail "$text has lines without Windows line ends"
done
if [[ -f $dir/README.txt ]]; then
    for said in rizidi.exe Escape "Alt+F4" "game controller" Back rizidi-replay.exe; do
        grep -qF "$said" "$dir/README.txt" || fail "README.txt does not mention $said"
    done
fi
[[ ! -f $dir/LICENSE.txt ]] || cmp -s <(tr -d '\r' <"$dir/LICENSE.txt") "$repository/LICENSE" ||
    fail "LICENSE.txt is not the repository's LICENSE"
[[ ! -f $dir/SDL2-LICENSE.txt ]] || grep -q 'Copyright (C) [0-9-]* Sam Lantinga' "$dir/SDL2-LICENSE.txt" ||
    fail "SDL2-LICENSE.txt is not SDL's licence"

end_checks "the Windows zip" "the Windows zip: $folder/ with ${expected[*]}, nothing else to install"
