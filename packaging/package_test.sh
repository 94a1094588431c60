#!/usr/bin/env bash
# Makes the Debian package, unpacks it into a scratch root and checks what a
# player, and Debian, get from it: exactly the expected files; lintian with no
# error or warning and no hardening tag, and both programs hardened; the
# machine-readable copyright file and the changelog; valid AppStream metadata
# and desktop entry; icons of their sizes and man pages that render cleanly;
# the game in /usr/games giving its report without a display, and
# rizidi-replay giving the same bytes as the build's own. Last, an install to a
# prefix of its own, whose desktop entry starts the game there. The hardening
# is checked only in a build that is hardened (not a debug or sanitizer one).
#   package_test.sh BUILD_DIR SCRATCH_DIR SOURCE_DIR APP_ID BUILT_RIZIDI BUILT_RIZIDI_REPLAY hardened|not-hardened
set -euo pipefail
usage="usage: package_test.sh BUILD_DIR SCRATCH_DIR SOURCE_DIR APP_ID BUILT_RIZIDI BUILT_RIZIDI_REPLAY hardened|not-hardened"
if [[ $# -ne 7 || ! $7 =~ ^(hardened|not-hardened)$ ]]; then
    echo "$usage" >&2
    exit 2
fi
build_dir=$1
scratch=$2
source_dir=$3
app_id=$4
built_game=$5
built_replay=$6
hardening=$7

source "$source_dir/tests/harness/checks.sh"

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
version=$(dpkg-deb -f "$deb" Version)
maintainer=$(dpkg-deb -f "$deb" Maintainer)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Version: $version"
echo "Maintainer: $maintainer"
echo "Depends: $depends"
grep -Eq '(^|, )libsdl2-2\.0-0( |,|$)' <<<"$depends" || fail "Depends does not name SDL2's runtime, libsdl2-2.0-0"

root=$scratch/root
dpkg-deb -x "$deb" "$root"

# Exactly these files, nothing missing and nothing stray.
icon_sizes=(32 48 64 128 256)
doc=usr/share/doc/rizidi
desktop_entry=usr/share/applications/$app_id.desktop
metainfo=usr/share/metainfo/$app_id.metainfo.xml
expected=(
    usr/games/rizidi
    usr/bin/rizidi-replay
    "$desktop_entry"
    "$metainfo"
    usr/share/man/man1/rizidi-replay.1.gz
    usr/share/man/man6/rizidi.6.gz
    "$doc/copyright"
    "$doc/changelog.gz"
    usr/share/lintian/overrides/rizidi
)
for size in "${icon_sizes[@]}"; do expected+=("usr/share/icons/hicolor/${size}x${size}/apps/rizidi.png"); done
expected_list=$(printf '%s\n' "${expected[@]}" | sort)
found_list=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)
if [[ "$found_list" != "$expected_list" ]]; then
    fail "the package's files differ from the expected ones (< expected, > found):"
    diff <(echo "$expected_list") <(echo "$found_list") >&2 || true
fi

echo "== lintian"
status=0
# Its exit status counts overridden tags too once they are shown, so errors
# and warnings are found in what it prints.
lintian --display-info --pedantic --show-overrides "$deb" >"$scratch/lintian.log" 2>&1 || status=$?
cat "$scratch/lintian.log"
((status == 0)) || fail "lintian ended with status $status"
if grep -E '^[EW]: ' "$scratch/lintian.log" >/dev/null; then fail "lintian reports errors or warnings"; fi
# The package's only override is the one it is shipped for, so that no other
# tag hides behind it.
overridden=$(grep -E '^O: ' "$scratch/lintian.log" || true)
[[ "$overridden" == 'O: rizidi: package-section-games-but-has-usr-bin' ]] ||
    fail "lintian overrode other tags than package-section-games-but-has-usr-bin: $overridden"

echo "== hardening"
if [[ $hardening == hardened ]]; then
    if grep -E '^[A-Z]: rizidi[^:]*: hardening-' "$scratch/lintian.log" >/dev/null; then
        fail "lintian finds a program not hardened"
    fi
    # An executable is marked for control-flow protection only if every
    # object linked into it is, and the C library's start files of some
    # systems (Debian 12's among them) are not, so no program there is
    # marked. Then the check is that our own code has the landing pads the
    # protection puts at each function, on x86 where it exists.
    hardening_options=()
    for start_file in Scrt1.o crti.o crtn.o; do
        if ! readelf -n "$(c++ -print-file-name="$start_file")" 2>/dev/null | grep -q 'x86 feature: IBT, SHSTK'; then
            hardening_options=(--nocfprotection)
        fi
    done
    if [[ ${#hardening_options[@]} -ne 0 ]]; then
        echo "the C library's start files are not marked for control-flow protection"
        if [[ $(uname -m) == x86_64 ]]; then
            for program in "$built_game" "$built_replay"; do
                if objdump -d --disassemble=main "$program" | grep -A1 '<main>:' | grep -q endbr64; then
                    echo "$(basename "$program"): main starts with the landing pad endbr64"
                else
                    fail "$program is not built with control-flow protection: main does not start with endbr64"
                fi
            done
        fi
    fi
    if ! hardening-check "${hardening_options[@]}" "$root/usr/games/rizidi" "$root/usr/bin/rizidi-replay"; then
        fail "hardening-check finds a program not hardened"
    fi
else
    echo "this build is not hardened (a debug or sanitizer build, or RIZIDI_HARDENING=OFF): hardening not checked"
fi

echo "== copyright and changelog"
copyright=$root/$doc/copyright
[[ $(head -1 "$copyright") == 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ]] ||
    fail "the copyright file's first line is not the machine-readable format's: $(head -1 "$copyright")"
# Each stanza as one line: its Files and License fields.
stanzas=$(awk '/^Files:/ { files = $0 } /^License:/ { if (files != "") print files " | " $0; files = "" }' "$copyright")
grep -qx 'Files: \* | License: MIT' <<<"$stanzas" || fail "no stanza puts the project's files under MIT"
grep -qx 'Files: game/font8x8.cpp | License: public-domain' <<<"$stanzas" ||
    fail "no stanza puts the font in the public domain"
# The font's origin and its licence, in the copyright file and in the opening
# comment of the font's source, each read as one line.
font_origin='SeaBIOS (vgasrc/vgafonts.c), which SeaBIOS.s copyright file places in the public domain'
tr '\n' ' ' <"$copyright" | sed 's/  */ /g' | grep -q "$font_origin" ||
    fail "the copyright file does not say where the font comes from and that it is in the public domain"
sed -n '/^\/\//!q; s|^// *||p' "$source_dir/game/font8x8.cpp" | tr '\n' ' ' | grep -q "$font_origin" ||
    fail "game/font8x8.cpp's opening comment does not say where its glyphs come from and under what licence"
while read -r pattern; do
    [[ $pattern == '*' || -e $source_dir/$pattern ]] || fail "the copyright file names $pattern, which does not exist"
done < <(sed -n 's/^Files: //p' "$copyright" | tr ' ' '\n')
# The licence in the copyright file is the LICENSE file's word for word.
licence_text=$(awk '/^License: MIT$/ { inside = 1; next } inside && /^ / { print; next } { inside = 0 }' "$copyright" |
    sed -e 's/^ //' -e 's/^\.$//')
[[ "$licence_text" == "$(tail -n +5 "$source_dir/LICENSE")" ]] ||
    fail "the copyright file's MIT licence differs from LICENSE"
[[ $(head -3 "$source_dir/LICENSE" | tail -1) == Copyright* ]] || fail "LICENSE has no copyright line where expected"

gzip -dc "$root/$doc/changelog.gz" >"$scratch/changelog"
if dpkg-parsechangelog -l "$scratch/changelog" >"$scratch/changelog.parsed" 2>&1; then
    [[ $(sed -n 's/^Version: //p' "$scratch/changelog.parsed") == "$version" ]] ||
        fail "the changelog's last entry is not for version $version"
    [[ $(sed -n 's/^Maintainer: //p' "$scratch/changelog.parsed") == "$maintainer" ]] ||
        fail "the changelog's last entry is not signed by the maintainer, $maintainer"
else
    cat "$scratch/changelog.parsed" >&2
    fail "dpkg-parsechangelog cannot read the changelog"
fi

echo "== AppStream metadata and desktop entry"
if ! appstreamcli validate --no-net --pedantic --explain "$root/$metainfo"; then
    fail "appstreamcli rejects the metadata"
fi
# One element a line, as the file is written.
xml_has() { grep -Eq "^[[:space:]]*$1[[:space:]]*\$" "$root/$metainfo"; }
xml_has '<component type="desktop-application">' || fail "the metadata is not for a desktop application"
xml_has "<id>${app_id//./\\.}</id>" || fail "the metadata's id is not $app_id"
xml_has "<launchable type=\"desktop-id\">${app_id//./\\.}\\.desktop</launchable>" ||
    fail "the metadata does not launch $app_id.desktop"
xml_has '<metadata_license>CC0-1.0</metadata_license>' || fail "the metadata's own licence is not CC0-1.0"
xml_has '<project_license>MIT</project_license>' || fail "the project's licence in the metadata is not MIT"
xml_has '<content_rating type="oars-1\.1"/>' || fail "the metadata has no content rating"
xml_has "<release version=\"${version//./\\.}\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\"/>" ||
    fail "the metadata names no release $version"
grep -Eq '<image type="source" width="800" height="600">https://[^<]+/screenshot\.png</image>' "$root/$metainfo" ||
    fail "the metadata has no 800 x 600 screenshot"

entry=$root/$desktop_entry
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
grep -qx 'Exec=/usr/games/rizidi' "$entry" || fail "the desktop entry does not start /usr/games/rizidi: $(grep '^Exec' "$entry")"
grep -qx 'Icon=rizidi' "$entry" || fail "the desktop entry's icon is not rizidi"

for size in "${icon_sizes[@]}"; do
    icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/rizidi.png
    file -b "$icon" | grep -q "^PNG image data, $size x $size," || fail "icon $icon is not a $size x $size PNG"
done

for page in man6/rizidi.6.gz man1/rizidi-replay.1.gz; do
    warnings=$(gzip -dc "$root/usr/share/man/$page" | groff -man -ww -z 2>&1) || fail "groff fails on $page"
    [[ -z "$warnings" ]] || fail "groff warns on $page: $warnings"
done

echo "== the installed programs"
for program in usr/games/rizidi usr/bin/rizidi-replay; do
    path=$root/$program
    [[ -x "$path" ]] || fail "$program is not executable"
    if ldd "$path" | grep -q 'not found'; then fail "$program needs a library that is not installed"; fi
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

# Without a display the installed game writes its report, naming the line of
# main_loop.cpp that opens the display, and ends with status 1.
open_line=$(grep -n 'display_open(' "$source_dir/platform/main_loop.cpp" | cut -d: -f1)
if [[ $open_line =~ ^[0-9]+$ ]]; then
    printf '\r\nAborting due to runtime error 1 (illegal function call) at line %d of main_loop.cpp::()\r\n\r\n' \
        "$open_line" >"$scratch/no_display.expected"
    status=0
    timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR= "$root/usr/games/rizidi" \
        </dev/null >"$scratch/no_display.out" 2>"$scratch/no_display.err" || status=$?
    [[ $status -eq 1 ]] || fail "/usr/games/rizidi without a display ended with status $status, not 1"
    [[ ! -s $scratch/no_display.out ]] || fail "/usr/games/rizidi without a display wrote to its standard output"
    cmp -s "$scratch/no_display.err" "$scratch/no_display.expected" ||
        fail "/usr/games/rizidi without a display wrote $(cat -A "$scratch/no_display.err"), not $(cat -A "$scratch/no_display.expected")"
    echo "/usr/games/rizidi without a display: the report for line $open_line, status $status"
else
    fail "expected exactly one display_open( in platform/main_loop.cpp, found lines: $open_line"
fi

echo "== cmake --install to a prefix of its own"
# A prefix with a space and a dollar sign: the desktop entry quotes the path.
prefix="$scratch/a prefix \$HOME"
if cmake --install "$build_dir" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
    [[ -x "$prefix/games/rizidi" && -x "$prefix/bin/rizidi-replay" ]] ||
        fail "cmake --install did not put the game in games/ and rizidi-replay in bin/"
    prefix_entry=$prefix/share/applications/$app_id.desktop
    desktop-file-validate "$prefix_entry" || fail "desktop-file-validate rejects the entry installed to $prefix"
    quoted_game=$(sed -e 's/[\\"`$]/\\&/g' -e 's/\\/\\\\/g' <<<"$prefix/games/rizidi")
    grep -qxF "Exec=\"$quoted_game\"" "$prefix_entry" ||
        fail "the entry installed to $prefix does not start the game there: $(grep '^Exec' "$prefix_entry")"
else
    cat "$scratch/install.log" >&2
    fail "cmake --install --prefix failed"
fi

end_checks "the package" "package checks passed"
