#!/usr/bin/env bash
# Makes the release of the commit checked out twice, with scripts/release.sh
# in two fresh clones, and checks that both give the same bytes. The second
# build differs from the first in all that must not matter: a longer path
# with spaces in it, another time zone (UTC against UTC+14), locale (C
# against Turkish, made here with localedef), umask (022 against 077), the
# number of processors and so of parallel jobs (two against all) and, where
# unshare may make a namespace, host name; and it starts over a minute after
# the first, so that a time of day written anywhere, even to the minute,
# shows. On a difference it prints what diffoscope finds. Then
# scripts/release_check.sh checks the first build's artefacts, none of
# which may hold either clone's path.
#   bash scripts/reproducible_test.sh [--only deb|windows|web]
# --only is passed on to release.sh: CI compares the Debian package alone.
set -euo pipefail
cd "$(dirname "$0")/.."
repository=$PWD

fail() {
    echo "reproducible_test: $*" >&2
    exit 1
}

release_args=()
case $# in
    0) ;;
    2) [[ $1 == --only ]] || fail "unknown option '$1' (usage: reproducible_test.sh [--only deb|windows|web])"
       release_args=("$@") ;;
    *) fail "usage: reproducible_test.sh [--only deb|windows|web]" ;;
esac

bash scripts/setup.sh --release --reproducible || fail "cannot install what the check needs"
commit=$(git rev-parse HEAD)
[[ -z $(git status --porcelain) ]] ||
    echo "reproducible_test: the work tree has changes not committed; they are not in the commit tested"

work=$(mktemp -d "${TMPDIR:-/tmp}/rizidi-reproducible.XXXXXX")
keep_work=true
trap '$keep_work && echo "reproducible_test: the builds are kept in $work" >&2 || rm -rf "$work"' EXIT

locales=$work/locales
mkdir -p "$locales"
localedef --no-archive -i tr_TR -f UTF-8 "$locales/tr_TR.UTF-8" >"$work/localedef.log" 2>&1 ||
    { cat "$work/localedef.log" >&2; fail "cannot make the Turkish locale"; }
second_locale=(LOCPATH="$locales" LC_ALL=tr_TR.UTF-8 LANGUAGE=tr)
locale_errors=$(env "${second_locale[@]}" locale 2>&1 >/dev/null)
[[ -z $locale_errors ]] || fail "the Turkish locale made does not load: $locale_errors"

other_host_name=rizidi-rebuild-host
other_host=()
if unshare --uts true 2>/dev/null; then
    other_host=(unshare --uts bash -c "hostname $other_host_name && exec \"\$@\"" -)
    echo "reproducible_test: the second build runs under the host name $other_host_name"
else
    echo "reproducible_test: unshare --uts is not allowed here, so both builds have the same host name"
fi

# The second build's processors: the first two this one may run on.
fewer_processors=()
allowed=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)
processors=()
for range in ${allowed//,/ }; do
    for ((processor = ${range%-*}; processor <= ${range#*-} && ${#processors[@]} < 2; processor++)); do
        processors+=("$processor")
    done
done
if ((${#processors[@]} == 2 && $(nproc) > 2)); then
    fewer_processors=(taskset -c "${processors[0]},${processors[1]}")
    echo "reproducible_test: the second build runs on processors ${processors[0]} and ${processors[1]} alone"
else
    echo "reproducible_test: $(nproc) processors, so both builds run on all of them"
fi

# build NAME CLONE UMASK ENV... [-- PREFIX...]: clones the commit to CLONE
# and runs release.sh there with the umask and the environment given, through
# the command PREFIX if any, its output in $work/NAME.log.
build() {
    local name=$1 clone=$2 mask=$3 start=$SECONDS
    shift 3
    local environment=()
    while (($# > 0)) && [[ $1 != -- ]]; do
        environment+=("$1")
        shift
    done
    (($# == 0)) || shift
    mkdir -p "$(dirname "$clone")"
    git clone --quiet --no-checkout "$repository" "$clone"
    git -C "$clone" checkout --quiet --detach "$commit"
    echo "reproducible_test: build $name in '$clone' (${environment[*]}, umask $mask)"
    if ! (cd "$clone" && umask "$mask" && env "${environment[@]}" "$@" bash scripts/release.sh "${release_args[@]}") \
        >"$work/$name.log" 2>&1; then
        tail -n 30 "$work/$name.log" >&2
        fail "release.sh failed in build $name; its output is $work/$name.log"
    fi
    echo "reproducible_test: build $name made in $((SECONDS - start)) s"
}

first=$work/first/rizidi
second="$work/second/a longer path/with spaces in it/rizidi"
first_started=$SECONDS
build first "$first" 022 TZ=UTC0 LC_ALL=C
# Over a minute between the two starts, waited out only if the first was quicker.
while ((SECONDS - first_started <= 60)); do sleep 1; done
build second "$second" 077 TZ=KIR-14 "${second_locale[@]}" -- "${fewer_processors[@]}" "${other_host[@]}"

echo "== the two builds"
first_files=$(cd "$first/build-release" && find . -maxdepth 1 -type f -printf '%f\n' | sort)
second_files=$(cd "$second/build-release" && find . -maxdepth 1 -type f -printf '%f\n' | sort)
[[ $first_files == "$second_files" ]] ||
    fail "the builds made different files: '$(echo $first_files)' and '$(echo $second_files)'"
differ=()
while read -r file; do
    if cmp -s "$first/build-release/$file" "$second/build-release/$file"; then
        echo "same: $file ($(stat -c %s "$first/build-release/$file") bytes, sha256 $(sha256sum <"$first/build-release/$file" | cut -c1-16)...)"
    else
        differ+=("$file")
    fi
done <<<"$first_files"
if ((${#differ[@]} > 0)); then
    for file in "${differ[@]}"; do
        echo "DIFFERENT: $file; diffoscope says:"
        timeout 900 diffoscope --text "$work/diffoscope-$file.txt" --no-progress \
            "$first/build-release/$file" "$second/build-release/$file" >/dev/null 2>&1 || true
        head -n 200 "$work/diffoscope-$file.txt"
        echo "(the whole of it: $work/diffoscope-$file.txt)"
    done
    fail "${#differ[@]} of the artefacts differ between the builds: ${differ[*]}"
fi

echo "== the first build's artefacts"
# shellcheck source=tests/harness/sdl_source.sh
source tests/harness/sdl_source.sh
bash scripts/release_check.sh "$first/build-release" "$first" "$(git log -1 --format=%ct "$commit")" \
    "$work" "$RIZIDI_CACHE"
keep_work=false
echo "reproducible_test: the two builds of $commit are the same, byte for byte"
