#!/usr/bin/env bash
# Makes the Windows build, build-windows/rizidi-VERSION-win64.zip, on a Debian
# or Ubuntu machine: cross-compiled with MinGW-w64, SDL built from source and
# linked in, so that the zip's programs need nothing installed on Windows.
#   bash scripts/windows.sh [--sdl-source FILE]
# SDL's source is the source package of the very libsdl2 the Linux build uses,
# from the system's package archive, or FILE, an SDL2 source tarball. The
# built SDL is kept in the cache outside the clone (tests/harness/sdl_source.sh),
# keyed on the source's checksum and the toolchain, and built only once.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
    echo "windows.sh: $*" >&2
    exit 1
}

usage="usage: bash scripts/windows.sh [--sdl-source FILE]"
sdl_source_args=()
while (($# > 0)); do
    case $1 in
        --sdl-source)
            [[ $# -ge 2 ]] || fail "--sdl-source needs a file ($usage)"
            sdl_source_args=(--sdl-source "$2")
            shift 2
            ;;
        -h | --help)
            echo "$usage"
            exit 0
            ;;
        *) fail "unknown option '$1' ($usage)" ;;
    esac
done

mingw=x86_64-w64-mingw32
bash scripts/setup.sh --windows || fail "cannot install what the Windows build needs"
for tool in cmake ninja "$mingw-g++-posix" zip; do
    command -v "$tool" >/dev/null 2>&1 || fail "'$tool' is missing (scripts/setup.sh --windows names the packages)"
done

source tests/harness/sdl_source.sh
sdl_source "${sdl_source_args[@]}" || exit 1

toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
# Only what the game uses: video, events, threads, timers and game
# controllers: XInput, DirectInput, raw input and Windows.Gaming.Input as the
# toolchain's headers allow, HIDAPI for the pads it drives itself (PlayStation,
# Switch and others), and the virtual joystick the pad tests plug in.
sdl_options=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL2_DISABLE_UNINSTALL=ON
    -DSDL_AUDIO=OFF -DSDL_JOYSTICK=ON -DSDL_HAPTIC=OFF -DSDL_HIDAPI=ON -DSDL_VIRTUAL_JOYSTICK=ON -DSDL_SENSOR=OFF
    -DSDL_POWER=OFF)
sdl_key=$(
    {
        echo "$SDL_SOURCE_SHA256"
        "$mingw-gcc-posix" --version | head -n1
        "$mingw-g++-posix" --version | head -n1
        sha256sum <"$toolchain"
        echo "${sdl_options[*]}"
    } | sha256sum | cut -c1-32
)
sdl_build_cached windows "$sdl_key" cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    "${sdl_options[@]}" || fail "cannot build SDL for Windows"

out=build-windows
mkdir -p "$out"
log=$out/build.log
cmake -S . -B "$out/cmake" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DSDL2_DIR="$SDL_CONFIG_DIR" >"$log" 2>&1 || { cat "$log" >&2; fail "cannot configure the Windows build"; }
cmake --build "$out/cmake" -j "$(nproc)" >>"$log" 2>&1 || { cat "$log" >&2; fail "the Windows build failed"; }

source tests/harness/release_info.sh
release_info windows.sh || exit 1
name=rizidi-$RIZIDI_VERSION-win64
stage=$out/zip/$name
rm -rf "$out/zip" "$out/$name.zip"
mkdir -p "$stage"
# strip stamps the program it writes with the time, or with SOURCE_DATE_EPOCH:
# 0 leaves it without one, as the linker does (cmake/reproducible.cmake).
for program in rizidi rizidi-replay; do
    SOURCE_DATE_EPOCH=0 "$mingw-strip" -o "$stage/$program.exe" "$out/cmake/$program.exe"
done
# Text files with Windows line ends, for any editor there.
to_dos() { sed 's/\r$//; s/$/\r/' "$1" >"$2"; }
to_dos packaging/windows/README.txt "$stage/README.txt"
if [[ -f LICENSE ]]; then
    to_dos LICENSE "$stage/LICENSE.txt"
else
    echo "windows.sh: warning: no LICENSE file, so the zip holds no licence of the game" >&2
fi
to_dos "$SDL_SOURCE_DIR/LICENSE.txt" "$stage/SDL2-LICENSE.txt"
# The time of the last commit, permissions regardless of the umask, a fixed
# order and no extra fields: the zip changes only with its files. A zip keeps
# local times, so it is made in UTC.
find "$out/zip" -exec touch -d "@$SOURCE_DATE_EPOCH" {} +
chmod -R u=rwX,go=rX "$out/zip"
(cd "$out/zip" && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -D -@ "../$name.zip") || fail "cannot make the zip"
echo "windows.sh: made $out/$name.zip ($(stat -c %s "$out/$name.zip") bytes)"
