# Sourced by the scripts that build SDL for another platform (Windows, the
# web): sdl_source [--sdl-source FILE] unpacks an SDL2 source tree into the
# cache, and sdl_build_cached (at the end) builds it there once; sdl_source sets
#   SDL_SOURCE_DIR     the unpacked tree
#   SDL_SOURCE_SHA256  the checksum of the tarball it came from, to key builds on
#   RIZIDI_CACHE       the cache folder, outside the clone
# Without --sdl-source the tarball is the source package of the very libsdl2
# that the Linux build uses, fetched from the system's own package archive
# through a source list and apt state folder of the cache's own: the system's
# apt configuration is left as it was. The cache is
# ${RIZIDI_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/rizidi}.

RIZIDI_CACHE=${RIZIDI_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/rizidi}
# SDL is built with the game's own reproducible-build settings, which keep
# the paths of the cache out of the programs SDL is linked into.
SDL_PROJECT_INCLUDE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../cmake" && pwd)/reproducible.cmake

sdl_source_fail() {
    echo "sdl_source: $*" >&2
    return 1
}

# sdl_source_fetch DIR: downloads the libsdl2 source package that matches the
# installed libsdl2-dev into DIR and prints the path of its upstream tarball.
sdl_source_fetch() {
    local dir=$1 version
    version=$(dpkg-query -W -f='${source:Version}' libsdl2-dev 2>/dev/null) ||
        sdl_source_fail "libsdl2-dev is not installed, so there is no version to fetch (or pass --sdl-source FILE)" ||
        return 1
    local apt_dir=$dir/apt
    mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    # The system's binary entries, as source entries: one-line lists and deb822 files.
    : >"$apt_dir/parts/system.list"
    local list
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f $list ]] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list" >>"$apt_dir/parts/system.list"
    done
    for list in /etc/apt/sources.list.d/*.sources; do
        [[ -f $list ]] && sed 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$list" >"$apt_dir/parts/$(basename "$list")"
    done
    local apt=(apt-get -q -o "Dir::Etc::SourceList=$apt_dir/parts/system.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
        -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o Debug::NoLocking=1
        -o APT::Sandbox::User="$(id -un)")
    "${apt[@]}" update >"$dir/apt.log" 2>&1 ||
        { cat "$dir/apt.log" >&2; sdl_source_fail "cannot read the package archive's source lists"; return 1; }
    (cd "$dir" && "${apt[@]}" source --download-only "libsdl2=$version") >>"$dir/apt.log" 2>&1 ||
        { cat "$dir/apt.log" >&2; sdl_source_fail "cannot fetch the source of libsdl2 $version (or pass --sdl-source FILE)"; return 1; }
    local tarball
    tarball=$(find "$dir" -maxdepth 1 -name 'libsdl2_*.orig.tar.*' | head -n1)
    [[ -n $tarball ]] || { sdl_source_fail "the source package of libsdl2 $version has no upstream tarball"; return 1; }
    echo "$tarball"
}

sdl_source() {
    local tarball=
    while (($# > 0)); do
        case $1 in
            --sdl-source)
                [[ $# -ge 2 ]] || { sdl_source_fail "--sdl-source needs a file"; return 1; }
                tarball=$2
                shift 2
                ;;
            *) sdl_source_fail "unknown option '$1'"; return 1 ;;
        esac
    done
    mkdir -p "$RIZIDI_CACHE" || { sdl_source_fail "cannot make the cache folder $RIZIDI_CACHE"; return 1; }
    if [[ -z $tarball ]]; then
        local version
        version=$(dpkg-query -W -f='${source:Version}' libsdl2-dev 2>/dev/null) || version=unknown
        local fetched=$RIZIDI_CACHE/sdl-package/$version
        tarball=$(find "$fetched" -maxdepth 1 -name 'libsdl2_*.orig.tar.*' 2>/dev/null | head -n1)
        if [[ -z $tarball ]]; then
            rm -rf "$fetched"
            mkdir -p "$fetched"
            tarball=$(sdl_source_fetch "$fetched") || return 1
        fi
    fi
    [[ -f $tarball && -r $tarball ]] || { sdl_source_fail "cannot read the SDL source tarball '$tarball'"; return 1; }
    SDL_SOURCE_SHA256=$(sha256sum <"$tarball" | cut -d' ' -f1)
    local unpacked=$RIZIDI_CACHE/sdl-source/$SDL_SOURCE_SHA256
    if [[ ! -f $unpacked/.complete ]]; then
        rm -rf "$unpacked"
        mkdir -p "$unpacked/tree"
        tar -xf "$tarball" -C "$unpacked/tree" --strip-components=1 2>/dev/null ||
            { rm -rf "$unpacked"; sdl_source_fail "cannot unpack '$tarball'"; return 1; }
        [[ -f $unpacked/tree/CMakeLists.txt && -f $unpacked/tree/include/SDL.h ]] ||
            { rm -rf "$unpacked"; sdl_source_fail "'$tarball' is not an SDL2 source tarball"; return 1; }
        touch "$unpacked/.complete"
    fi
    SDL_SOURCE_DIR=$unpacked/tree
}

# sdl_build_cached NAME KEY CMAKE...: SDL built from $SDL_SOURCE_DIR and
# installed in $RIZIDI_CACHE/sdl-NAME/KEY, once: a later call with the same
# KEY finds it there. CMAKE... is the configure command (cmake, or a wrapper
# of it, with the build's options), to which -S, -B, the install prefix and
# $SDL_PROJECT_INCLUDE are added; the key is extended by the latter's
# checksum. One build at a time, under a lock. Sets SDL_CONFIG_DIR, the
# folder of the build's SDL2Config.cmake.
sdl_build_cached() {
    local name=$1 key
    key=$2-$(sha256sum <"$SDL_PROJECT_INCLUDE" | cut -c1-8)
    shift 2
    local dir=$RIZIDI_CACHE/sdl-$name/$key lock start
    mkdir -p "$RIZIDI_CACHE/sdl-$name" || { sdl_source_fail "cannot make the folder $RIZIDI_CACHE/sdl-$name"; return 1; }
    exec {lock}>"$RIZIDI_CACHE/sdl-$name/.lock"
    flock "$lock"
    if [[ ! -f $dir/.complete ]]; then
        echo "building SDL for $name into $dir (minutes; later builds reuse it)"
        start=$SECONDS
        rm -rf "$dir"
        mkdir -p "$dir"
        if ! { "$@" -S "$SDL_SOURCE_DIR" -B "$dir/build" -DCMAKE_INSTALL_PREFIX="$dir/install" \
            -DCMAKE_PROJECT_INCLUDE="$SDL_PROJECT_INCLUDE" &&
            cmake --build "$dir/build" -j "$(nproc)" &&
            cmake --install "$dir/build"; } >"$dir/build.log" 2>&1; then
            tail -n 30 "$dir/build.log" >&2
            exec {lock}>&-
            sdl_source_fail "building SDL for $name failed; the whole log is $dir/build.log"
            return 1
        fi
        rm -rf "$dir/build"
        touch "$dir/.complete"
        echo "SDL for $name built in $((SECONDS - start)) s"
    fi
    exec {lock}>&-
    SDL_CONFIG_DIR=$(dirname "$(find "$dir" -name SDL2Config.cmake | head -n1)")
    [[ -f $SDL_CONFIG_DIR/SDL2Config.cmake ]] || { sdl_source_fail "the SDL for $name in $dir has no SDL2Config.cmake"; return 1; }
}
