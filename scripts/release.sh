#!/usr/bin/env bash
# Makes a release of the commit checked out, in build-release/:
#   rizidi_VERSION_ARCH.deb      the Debian package
#   rizidi-VERSION-win64.zip     the Windows programs (scripts/windows.sh)
#   rizidi-VERSION-web.tar.gz    the web page, for any static host (scripts/web.sh)
#   rizidi-VERSION.buildinfo     the commit and the versions of the tools used
#   SHA256SUMS                   the checksums of the four
# Anyone who runs it on the same commit, with the same Debian packages, gets
# the same bytes, wherever the clone, whatever the time zone, locale or umask
# (docs/releases.md). It stops at once when the work tree has changes not
# committed or when CHANGELOG.md has no entry for the version. It installs
# what it needs through scripts/setup.sh (--release, with --windows and --web).
#   bash scripts/release.sh [--only deb|windows|web]
# --only makes one artefact alone, with its checksum and the build record.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS

fail() {
    echo "release.sh: $*" >&2
    exit 1
}

usage="usage: bash scripts/release.sh [--only deb|windows|web]"
artefact_kinds=(deb windows web)
kinds=("${artefact_kinds[@]}")
if [[ $# -eq 1 && ($1 == -h || $1 == --help) ]]; then
    echo "$usage"
    exit 0
fi
if (($# > 0)); then
    [[ $1 == --only ]] || fail "unknown option '$1' ($usage)"
    [[ $# -eq 2 && " ${artefact_kinds[*]} " == *" $2 "* ]] || fail "--only takes deb, windows or web ($usage)"
    kinds=("$2")
fi

command -v git >/dev/null 2>&1 || fail "git is missing: a release is made from a clone (bash scripts/setup.sh --release)"
git rev-parse --verify --quiet HEAD >/dev/null 2>&1 || fail "$PWD is not a git clone with a commit to release"
[[ -z $(git status --porcelain) ]] ||
    fail "the work tree has changes not committed (git status lists them): a release is made from a commit alone"
# The compilers map the build paths out of the programs with
# -ffile-prefix-map=PATH=..., which cannot name a path holding '='.
[[ $PWD != *=* ]] || fail "the clone's path, $PWD, holds '=', which the compilers cannot map out of the programs"

command -v cmake >/dev/null 2>&1 || bash scripts/setup.sh || fail "cannot install CMake"
source tests/harness/release_info.sh
# A release's file times are its commit's, whatever the caller's environment.
unset SOURCE_DATE_EPOCH
release_info release.sh || exit 1
version=$RIZIDI_VERSION
commit=$(git rev-parse HEAD)
setup_options=(--release)
for kind in "${kinds[@]}"; do
    [[ $kind == deb ]] || setup_options+=("--$kind")
done
bash scripts/setup.sh "${setup_options[@]}" || fail "cannot install what a release needs"

# The packers keep the permissions that files are made with, cpack's own
# parts of the package among them, so everything is made with the usual
# umask whatever the caller's.
umask 022

out=build-release
work=$out/work
rm -rf "$out"
mkdir -p "$work/logs"
out=$(cd "$out" && pwd)
work=$out/work
# The committed tree alone: no file that git ignores finds its way in.
source_dir=$work/source
mkdir -p "$source_dir"
git archive --format=tar "$commit" | tar -x -C "$source_dir"

# step LOG WHAT COMMAND...: runs COMMAND with its output in logs/LOG.log,
# shown when it fails. COMMAND runs as a job of its own, not as a condition,
# so that the first command to fail in a function ends it.
step() {
    local log=$work/logs/$1.log what=$2 start=$SECONDS status=0
    shift 2
    echo "release: making $what"
    "$@" >"$log" 2>&1 &
    wait $! || status=$?
    if ((status != 0)); then
        tail -n 40 "$log" >&2
        fail "making $what failed; the whole log is $log"
    fi
    echo "release: $what made in $((SECONDS - start)) s"
}

make_deb() {
    cmake -S "$source_dir" -B "$work/deb" -DCMAKE_BUILD_TYPE=Release -DRIZIDI_BUILD_TESTS=OFF \
        -DRIZIDI_BUILD_BENCHMARKS=OFF -DRIZIDI_REPRODUCIBLE=ON
    cmake --build "$work/deb" -j "$(nproc)"
    cpack --config "$work/deb/CPackConfig.cmake" -G DEB -B "$work/deb-package"
}

# The page's files, as the build lists them (build-web/page-files.txt).
make_web_archive() {
    local name=rizidi-$version-web
    bash "$source_dir/scripts/web.sh"
    mkdir -p "$work/web/$name"
    local file
    while read -r file; do
        cp "$source_dir/build-web/$file" "$work/web/$name/"
    done <"$source_dir/build-web/page-files.txt"
    chmod -R u=rwX,go=rX "$work/web"
    # Sorted, with the time of the last commit and no owner's name; gzip
    # without the name and time of its input.
    tar --format=gnu --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
        -C "$work/web" -cf - "$name" | gzip -9 -n >"$out/$name.tar.gz"
}

artefacts=()
for kind in "${kinds[@]}"; do
    case $kind in
        deb)
            step deb "the Debian package" make_deb
            debs=("$work"/deb-package/rizidi_"$version"_*.deb)
            [[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "cpack made no rizidi_${version}_*.deb"
            cp "${debs[0]}" "$out/"
            artefacts+=("$(basename "${debs[0]}")")
            ;;
        windows)
            step windows "the Windows zip" bash "$source_dir/scripts/windows.sh"
            cp "$source_dir/build-windows/rizidi-$version-win64.zip" "$out/"
            artefacts+=("rizidi-$version-win64.zip")
            ;;
        web)
            step web "the web page's archive" make_web_archive
            artefacts+=("rizidi-$version-web.tar.gz")
            ;;
    esac
done

# What a rebuild needs the same of: the commit, its time, and the Debian
# packages the artefacts are made with.
buildinfo_packages=(cmake ninja-build g++-12 binutils libc6-dev libsdl2-dev dpkg-dev
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    emscripten clang-14 lld-14 llvm-14 binaryen nodejs zip tar gzip)
buildinfo=rizidi-$version.buildinfo
{
    echo "Source: rizidi"
    echo "Version: $version"
    echo "Commit: $commit"
    echo "Source-Date-Epoch: $SOURCE_DATE_EPOCH"
    echo "Built-With:"
    for package in "${buildinfo_packages[@]}"; do
        echo " $package $(dpkg-query -W -f='${Version}' "$package" 2>/dev/null || echo '(not installed)')"
    done
} >"$out/$buildinfo"
artefacts+=("$buildinfo")

(cd "$out" && sha256sum -- "${artefacts[@]}" >SHA256SUMS)
echo "release: rizidi $version ($commit) made in $((SECONDS - started)) s, in $out/:"
for artefact in "${artefacts[@]}"; do
    printf '  %-32s %10d bytes\n' "$artefact" "$(stat -c %s "$out/$artefact")"
done
echo "  SHA256SUMS"
