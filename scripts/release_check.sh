#!/usr/bin/env bash
# Checks what scripts/release.sh left in RELEASE_DIR against the source tree
# SOURCE_DIR it was made from: SHA256SUMS holds every artefact and matches;
# each artefact is named after the version in CMakeLists.txt; the version and
# the date of its entry in CHANGELOG.md are those of the Debian package, its
# changelog, its AppStream releases and its man pages, and those of the
# Windows programs' version resource; every file in the package and the
# archives has the time of the last commit (SOURCE_EPOCH), fixed owners and
# permissions, the archives' entries sorted; the Windows programs have no
# link time stamp; and no path of the build (any of FORBIDDEN_PATH...)
# appears anywhere in what they hold.
#   bash scripts/release_check.sh RELEASE_DIR SOURCE_DIR SOURCE_EPOCH [FORBIDDEN_PATH...]
set -euo pipefail
usage="usage: bash scripts/release_check.sh RELEASE_DIR SOURCE_DIR SOURCE_EPOCH [FORBIDDEN_PATH...]"
if [[ $# -lt 3 || ! -d $1 || ! -f $2/CMakeLists.txt || ! $3 =~ ^[0-9]+$ ]]; then
    echo "$usage" >&2
    exit 2
fi
release=$(cd "$1" && pwd)
source_dir=$2
epoch=$3
shift 3
forbidden_paths=("$@")
source "$source_dir/tests/checks.sh"
# fatal MESSAGE: a failure after which nothing more can be checked.
fatal() {
    fail "$*"
    end_checks "the release" ""
}

version=$(sed -n 's/^project(rizidi VERSION \([0-9.]*\)[ )].*/\1/p' "$source_dir/CMakeLists.txt")
newest=$(sed -n 's/^## \([0-9.]*\) - .*/\1/p;T;q' "$source_dir/CHANGELOG.md")
date=$(sed -n 's/^## [0-9.]* - \([0-9-]*\)$/\1/p;T;q' "$source_dir/CHANGELOG.md")
[[ -n $version && -n $date && $newest == "$version" ]] ||
    fatal "cannot take the version ($version) and its date ($date) from CMakeLists.txt and CHANGELOG.md"
echo "version $version of $date, file times $(date -u -d "@$epoch" '+%F %T') UTC"
commit_time=$(date -u -d "@$epoch" '+%F %T')

work=$(mktemp -d "${TMPDIR:-/tmp}/rizidi-release-check.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "== SHA256SUMS"
[[ -f $release/SHA256SUMS ]] || fatal "no SHA256SUMS in $release"
listed=$(awk '{ print $2 }' "$release/SHA256SUMS" | sort)
present=$(cd "$release" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | sort)
[[ $listed == "$present" ]] || fail "SHA256SUMS lists '$(echo $listed)', the folder holds '$(echo $present)'"
(cd "$release" && sha256sum --check --strict --quiet SHA256SUMS) || fail "sha256sum --check SHA256SUMS fails"

# unpacked_paths_absent DIR: no build path in any file under DIR.
unpacked_paths_absent() {
    local path
    for path in "${forbidden_paths[@]}"; do
        if grep -r -a -l -F -- "$path" "$1" >"$work/found" 2>/dev/null; then
            fail "the path $path is written in $(sed "s|^$1/||" "$work/found" | paste -sd' ')"
        fi
    done
}

# The permissions a packed file or folder may have, whatever the umask.
fixed_modes='^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x)$'

# tar_listing_fixed WHAT OWNERS LISTING: every entry of the LISTING file
# (tar -tv --full-time, in UTC) has the commit's time, the owners OWNERS and
# fixed permissions, and the entries are in sorted order.
tar_listing_fixed() {
    local what=$1 owners=$2 listing
    listing=$(<"$3")
    [[ -n $listing ]] || fail "$what holds nothing"
    awk -v time="$commit_time" -v owners="$owners" -v modes="$fixed_modes" \
        '$1 !~ modes || $2 != owners || $4 " " $5 != time' <<<"$listing" >"$work/odd"
    [[ ! -s $work/odd ]] ||
        fail "$what has entries of other permissions, not owned by $owners or not of $commit_time: $(head -3 "$work/odd")"
    awk '{ print $6 }' <<<"$listing" >"$work/names"
    LC_ALL=C sort -c "$work/names" 2>/dev/null || fail "$what's entries are not in sorted order"
}

shopt -s nullglob
debs=("$release"/rizidi_"$version"_*.deb)
zips=("$release/rizidi-$version-win64.zip")
webs=("$release/rizidi-$version-web.tar.gz")
[[ -f ${zips[0]} ]] || zips=()
[[ -f ${webs[0]} ]] || webs=()
((${#debs[@]} + ${#zips[@]} + ${#webs[@]} > 0)) || fatal "no artefact named for version $version in $release"
others=$(cd "$release" && find . -maxdepth 1 -type f ! -name SHA256SUMS ! -name "rizidi-$version.buildinfo" \
    ! -name "rizidi_${version}_*.deb" ! -name "rizidi-$version-win64.zip" ! -name "rizidi-$version-web.tar.gz" -printf '%f ')
[[ -z $others ]] || fail "files not named for version $version: $others"
grep -qx "Version: $version" "$release/rizidi-$version.buildinfo" || fail "the build record does not name version $version"

if ((${#debs[@]} > 0)); then
    echo "== $(basename "${debs[0]}")"
    deb=${debs[0]}
    [[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package's Version is not $version"
    dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time >"$work/deb.listing"
    tar_listing_fixed "the package" root/root "$work/deb.listing"
    # awk's fields lose the padding of a day before the 10th: no %e here.
    ar_time=$(date -u -d "@$epoch" '+%b %-d %H:%M %Y')
    TZ=UTC ar tv "$deb" | awk -v time="$ar_time" '$1 != "rw-r--r--" || $2 != "0/0" || $4 " " $5 " " $6 " " $7 != time' \
        >"$work/odd"
    [[ ! -s $work/odd ]] || fail "the package's parts have other permissions, owners or times: $(cat "$work/odd")"
    dpkg-deb -x "$deb" "$work/deb"
    for page in man6/rizidi.6.gz:'RIZIDI 6' man1/rizidi-replay.1.gz:'RIZIDI-REPLAY 1'; do
        header=$(gzip -dc "$work/deb/usr/share/man/${page%%:*}" | sed -n 1p)
        [[ $header == ".TH ${page#*:} $date \"rizidi $version\" "* ]] ||
            fail "the man page ${page%%:*} begins '$header', not with version $version of $date"
    done
    metainfo=("$work"/deb/usr/share/metainfo/*.metainfo.xml)
    grep -q "<release version=\"$version\" date=\"$date\"/>" "${metainfo[0]}" ||
        fail "the AppStream metadata has no release $version of $date"
    gzip -dc "$work/deb/usr/share/doc/rizidi/changelog.gz" >"$work/changelog"
    parsed=$(dpkg-parsechangelog -l "$work/changelog")
    grep -qx "Version: $version" <<<"$parsed" || fail "the Debian changelog's newest entry is not for $version"
    grep -qx "Date: $(date -u -R -d "$date")" <<<"$parsed" || fail "the Debian changelog's newest entry is not of $date"
    unpacked_paths_absent "$work/deb"
fi

if ((${#zips[@]} > 0)); then
    echo "== $(basename "${zips[0]}")"
    zip=${zips[0]}
    # A zip keeps times to two seconds, rounding odd ones up, and as local times.
    zip_time=$(date -u -d "@$(((epoch + 1) / 2 * 2))" '+%Y%m%d.%H%M%S')
    TZ=UTC zipinfo -T "$zip" | awk '/^[-d]/' >"$work/zip.listing"
    [[ -s $work/zip.listing ]] || fail "the zip holds nothing"
    awk -v time="$zip_time" -v modes="$fixed_modes" '$1 !~ modes || $7 != time' "$work/zip.listing" >"$work/odd"
    [[ ! -s $work/odd ]] || fail "the zip has entries of other permissions or not of $zip_time: $(head -3 "$work/odd")"
    awk '{ print $8 }' "$work/zip.listing" | LC_ALL=C sort -c 2>/dev/null || fail "the zip's entries are not in sorted order"
    unzip -q "$zip" -d "$work/zip"
    for program in rizidi rizidi-replay; do
        exe=$work/zip/rizidi-$version-win64/$program.exe
        [[ -f $exe ]] || fail "the zip has no $program.exe"
        TZ=UTC x86_64-w64-mingw32-objdump -p "$exe" >"$work/headers"
        grep -q '^Time/Date[[:space:]]*Thu Jan  1 00:00:00 1970$' "$work/headers" ||
            fail "$program.exe has a time stamp: $(grep '^Time/Date' "$work/headers")"
        # The version resource's strings, UTF-16, each value on the line after its name.
        strings -e l "$exe" >"$work/strings"
        for field in FileVersion:"$version" ProductVersion:"$version" OriginalFilename:"$program.exe"; do
            value=$(grep -A1 -x "${field%%:*}" "$work/strings" | sed -n 2p)
            [[ $value == "${field#*:}" ]] || fail "$program.exe's ${field%%:*} is '$value', not '${field#*:}'"
        done
    done
    unpacked_paths_absent "$work/zip"
fi

if ((${#webs[@]} > 0)); then
    echo "== $(basename "${webs[0]}")"
    web=${webs[0]}
    [[ $(od -An -tu4 -j4 -N4 "$web" | tr -d ' ') == 0 ]] || fail "the web archive's gzip header has a time"
    TZ=UTC tar -tvzf "$web" --full-time >"$work/web.listing"
    tar_listing_fixed "the web archive" 0/0 "$work/web.listing"
    page="rizidi-$version-web"
    mkdir "$work/web"
    tar -xzf "$web" -C "$work/web"
    # The page, its service worker, and every file the worker keeps for it.
    kept=$(sed -n 's|^  "\([^"?]*\)[^"]*": "[0-9a-f]*",\{0,1\}$|\1|p' "$work/web/$page/service-worker.js" 2>/dev/null |
        sed 's|^\./$|index.html|')
    expected=$( (echo; printf '%s\n' service-worker.js $kept) | sed "s|^|$page/|" | LC_ALL=C sort)
    [[ $(tar -tzf "$web" | LC_ALL=C sort) == "$expected" ]] ||
        fail "the web archive holds $(tar -tzf "$web" | paste -sd' '), not the page, its worker and the files it keeps"
    unpacked_paths_absent "$work/web"
fi

end_checks "the release" "release checks passed"
