#!/usr/bin/env bash
# cmake/release_info.cmake, run as a script on changelogs written here: the
# version and date it gives for the repository's own; the Debian changelog and
# AppStream releases it makes, against the same made by other means (sed for
# the items, date(1) for the days of the week, over a century of dates); and
# a clear error, naming the line, for each way a changelog can break its
# rules or miss the version.
#   release_info_test.sh SOURCE_DIR
set -euo pipefail
if [[ $# -ne 1 || ! -f $1/cmake/release_info.cmake ]]; then
    echo "usage: release_info_test.sh SOURCE_DIR" >&2
    exit 2
fi
source_dir=$1
source "$source_dir/tests/harness/checks.sh"
script=$source_dir/cmake/release_info.cmake
maintainer="Ann Example <ann@example.org>"
work=$(mktemp -d "${TMPDIR:-/tmp}/rizidi-release-info.XXXXXX")
trap 'rm -rf "$work"' EXIT

# run_info VERSION TEXT [WHAT]: the script on a changelog holding TEXT, for
# VERSION, printing WHAT; its output in $work/out, its errors in $work/err.
run_info() {
    printf '%s' "$2" >"$work/CHANGELOG.md"
    cmake -DRIZIDI_CHANGELOG="$work/CHANGELOG.md" -DRIZIDI_VERSION="$1" -DRIZIDI_PRINT="${3:-release}" \
        -DRIZIDI_PACKAGE_MAINTAINER="$maintainer" -P "$script" >"$work/out" 2>"$work/err"
}

# error_said: the error in $work/err, its words joined again from the lines
# CMake wraps them in.
error_said() {
    sed -En '/^CMake Error/,/^(Call Stack|$)/s/^  //p' "$work/err" | paste -sd' '
}

# refuses WHAT VERSION TEXT ERROR: the script fails on TEXT, saying ERROR.
refuses() {
    if run_info "$2" "$3"; then
        fail "$1: accepted"
        return
    fi
    [[ $(error_said) == *"$4"* ]] || fail "$1: the error is '$(error_said)', not about '$4'"
}

# accepts WHAT VERSION TEXT OUTPUT: the script prints OUTPUT for TEXT.
accepts() {
    if ! run_info "$2" "$3"; then
        fail "$1: refused: $(cat "$work/err")"
        return
    fi
    [[ $(<"$work/out") == "$4" ]] || fail "$1: printed '$(<"$work/out")', not '$4'"
}

preamble=$'# Changelog\n\nWords on how to write an entry, - and ## 1.0 - in them.\n\n'
entry=$'## 1.0.0 - 2026-12-22\n\n- First release.\n'

echo "== the repository's changelog"
project_version=$(sed -n 's/^project(rizidi VERSION \([0-9.]*\)[ )].*/\1/p' "$source_dir/CMakeLists.txt")
newest_date=$(sed -n "s/^## ${project_version//./\\.} - \\([0-9-]*\\)\$/\\1/p;T;q" "$source_dir/CHANGELOG.md")
if output=$(cmake -P "$script" 2>"$work/err"); then
    [[ $output == "$project_version $newest_date" ]] ||
        fail "the repository's changelog gives '$output', not '$project_version $newest_date'"
else
    fail "the repository's changelog is refused: $(cat "$work/err")"
fi

echo "== what a changelog may hold"
accepts "one release" 1.0.0 "$preamble$entry" "1.0.0 2026-12-22"
accepts "no preamble, no final line end" 1.0.0 $'## 1.0.0 - 2026-12-22\n- First.' "1.0.0 2026-12-22"
accepts "items over lines, blank lines between" 2.0.0 \
    $'## 2.0.0 - 2027-01-31\n\n- One,\n  over two lines.\n\n- Two.\n\n'"$entry" "2.0.0 2027-01-31"
accepts "two releases on one day" 1.0.1 $'## 1.0.1 - 2026-12-22\n- Fix.\n'"$entry" "1.0.1 2026-12-22"
accepts "a leap day" 1.0.0 $'## 1.0.0 - 2024-02-29\n- Leap.\n' "1.0.0 2024-02-29"
accepts "a leap day of a 400th year" 1.0.0 $'## 1.0.0 - 2000-02-29\n- Leap.\n' "1.0.0 2000-02-29"
# CMake reads DOS line ends as Unix ones.
accepts "DOS line ends" 1.0.0 $'## 1.0.0 - 2026-12-22\r\n- First.\r\n' "1.0.0 2026-12-22"
line_78="- $(printf 'x%.0s' {1..76})"
accepts "a line of 78 characters" 1.0.0 $'## 1.0.0 - 2026-12-22\n'"$line_78"$'\n' "1.0.0 2026-12-22"

echo "== what it may not"
refuses "no entry for the version" 1.0.1 "$preamble$entry" \
    "CHANGELOG.md has no entry for the version 1.0.1: add '## 1.0.1 - YYYY-MM-DD' with its items at the top"
refuses "the version's entry not the newest" 1.0.0 $'## 1.1.0 - 2027-01-01\n- Next.\n'"$entry" \
    "the newest entry is for 1.1.0, not for the version 1.0.0"
refuses "no release at all" 1.0.0 "$preamble" "CHANGELOG.md: no release in it"
refuses "a heading without a date" 1.0.0 $'## 1.0.0\n- First.\n' \
    "CHANGELOG.md:1: a release's heading reads '## VERSION - YYYY-MM-DD', not '## 1.0.0'"
refuses "a version of two numbers" 1.0 "$preamble"$'## 1.0 - 2026-12-22\n- First.\n' "CHANGELOG.md:5: a release's heading"
refuses "month 13" 1.0.0 $'## 1.0.0 - 2026-13-01\n- First.\n' "CHANGELOG.md:1: 2026-13-01 has no month 13"
refuses "month 0" 1.0.0 $'## 1.0.0 - 2026-00-10\n- First.\n' "CHANGELOG.md:1: 2026-00-10 has no month 00"
refuses "30 February" 1.0.0 $'## 1.0.0 - 2024-02-30\n- First.\n' "2024-02-30 is not a day: the month has 29"
refuses "29 February of a common year" 1.0.0 $'## 1.0.0 - 2026-02-29\n- First.\n' "the month has 28"
refuses "29 February of a century" 1.0.0 $'## 1.0.0 - 2100-02-29\n- First.\n' "the month has 28"
refuses "31 April" 1.0.0 $'## 1.0.0 - 2026-04-31\n- First.\n' "2026-04-31 is not a day: the month has 30"
refuses "day 0" 1.0.0 $'## 1.0.0 - 2026-04-00\n- First.\n' "2026-04-00 is not a day"
refuses "a release without items" 1.0.1 $'## 1.0.1 - 2027-01-01\n\n'"$entry" \
    "CHANGELOG.md:3: the release 1.0.1 above has no items"
refuses "the last release without items" 1.0.0 $'## 1.0.0 - 2026-12-22\n\n' \
    "CHANGELOG.md: the release 1.0.0 at its end has no items"
refuses "a second entry for a version" 1.0.0 "$entry$entry" "CHANGELOG.md:4: a second entry for the release 1.0.0"
refuses "dates out of order" 1.0.1 $'## 1.0.1 - 2026-12-21\n- Fix.\n'"$entry" \
    "CHANGELOG.md:3: the release 1.0.0 of 2026-12-22 is dated after the release above it, of 2026-12-21"
refuses "a line of 79 characters" 1.0.0 $'## 1.0.0 - 2026-12-22\n'"${line_78}x"$'\n' \
    "CHANGELOG.md:2: 79 characters, more than the 78 a line may have"
refuses "an item with a star" 1.0.0 $'## 1.0.0 - 2026-12-22\n* First.\n' \
    "CHANGELOG.md:2: in a release, each line is an item '- ...', its continuation indented by two spaces, or blank, not '* First.'"
refuses "a continuation before any item" 1.0.0 $'## 1.0.0 - 2026-12-22\n  First.\n' "CHANGELOG.md:2: in a release, each line"
refuses "a continuation indented by one" 1.0.0 $'## 1.0.0 - 2026-12-22\n- First,\n second.\n' "CHANGELOG.md:3: in a release"
refuses "trailing spaces" 1.0.0 $'## 1.0.0 - 2026-12-22\n- First. \n' "CHANGELOG.md:2: in a release"
refuses "an empty item" 1.0.0 $'## 1.0.0 - 2026-12-22\n- \n' "CHANGELOG.md:2: in a release"
if run_info 1.0.0 "$entry" nonsense; then
    fail "RIZIDI_PRINT=nonsense accepted"
else
    [[ $(error_said) == *"RIZIDI_PRINT is release, debian-changelog or metainfo-releases, not 'nonsense'" ]] ||
        fail "RIZIDI_PRINT=nonsense: the error does not name the choices: $(error_said)"
fi
printf '%s' "$entry" >"$work/CHANGELOG.md"
if cmake -DRIZIDI_CHANGELOG="$work/missing.md" -DRIZIDI_VERSION=1.0.0 -P "$script" >/dev/null 2>"$work/err"; then
    fail "a changelog that does not exist accepted"
else
    [[ $(error_said) == "missing.md: no such file: $work/missing.md" ]] ||
        fail "a missing changelog: the error does not say so: $(error_said)"
fi

echo "== the Debian changelog and the AppStream releases"
# A century of releases, one every 367 days back from 2099-12-31, to try
# the day of the week on leap years and centuries; the newest has items of
# several lines and characters CMake or configure_file would take as their own.
changelog=$'## 3.0.99 - 2099-12-31\n\n- Semicolons; brackets [ and ] and @RIZIDI_VERSION@ ${X} \\1 stay as\n  written, over\n  three lines.\n- A second item.\n'
releases=("3.0.99 2099-12-31")
day=$(date -u -d 2099-12-31 +%s)
for ((number = 98; number >= 0; number--)); do
    day=$((day - 367 * 86400))
    date=$(date -u -d "@$day" +%F)
    releases+=("3.0.$number $date")
    changelog+=$'\n'"## 3.0.$number - $date"$'\n'"- Release $number."$'\n'
done
expected_debian=""
expected_metainfo=""
for release in "${releases[@]}"; do
    read -r version date <<<"$release"
    items=$(printf '%s' "$changelog" | awk -v heading="## $version - $date" '
        $0 == heading { inside = 1; next } /^## / { inside = 0 } inside && NF' | sed -e 's/^  /    /' -e 's/^- /  * /')
    [[ -z $expected_debian ]] || expected_debian+=$'\n\n'
    expected_debian+="rizidi ($version) unstable; urgency=medium"$'\n\n'"$items"$'\n\n'" -- $maintainer  $(date -u -R -d "$date")"
    [[ -z $expected_metainfo ]] || expected_metainfo+=$'\n    '
    expected_metainfo+="<release version=\"$version\" date=\"$date\"/>"
done
if run_info 3.0.99 "$changelog" debian-changelog; then
    if [[ $(<"$work/out") != "$expected_debian" ]]; then
        fail "the Debian changelog differs from the one expected (< expected, > made):"
        diff <(echo "$expected_debian") "$work/out" | head -n 20 >&2 || true
    fi
    if dpkg-parsechangelog -l "$work/out" --all >"$work/parsed" 2>"$work/parse.err"; then
        [[ ! -s $work/parse.err ]] || fail "dpkg-parsechangelog warns: $(head -3 "$work/parse.err")"
        [[ $(grep -c '^ rizidi (' "$work/parsed") -eq ${#releases[@]} ]] ||
            fail "dpkg-parsechangelog reads $(grep -c '^ rizidi (' "$work/parsed") entries, not ${#releases[@]}"
    else
        fail "dpkg-parsechangelog cannot read the Debian changelog: $(cat "$work/parse.err")"
    fi
else
    fail "the century of releases is refused: $(cat "$work/err")"
fi
if run_info 3.0.99 "$changelog" metainfo-releases; then
    [[ $(<"$work/out") == "$expected_metainfo" ]] || fail "the AppStream releases differ: $(head -3 "$work/out")"
else
    fail "the century of releases is refused for the AppStream releases: $(cat "$work/err")"
fi

end_checks "the release information" "release information checks passed"
