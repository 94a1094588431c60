#!/usr/bin/env bash
# scripts/release.sh stops before it builds anything, with one line on its
# standard error stream and status 1, and leaves no build-release/, when it
# cannot make a release: a bad option, changes not committed, a version
# without a changelog entry, a changelog that breaks its rules, a path the
# compilers cannot map, no git clone. Each case is a repository of its own
# holding what release.sh reads before it builds, from SOURCE_DIR's tree.
#   release_refusal_test.sh SOURCE_DIR
set -euo pipefail
if [[ $# -ne 1 || ! -f $1/scripts/release.sh ]]; then
    echo "usage: release_refusal_test.sh SOURCE_DIR" >&2
    exit 2
fi
source_dir=$(cd "$1" && pwd)
source "$source_dir/tests/harness/checks.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/rizidi-release-refusal.XXXXXX")
trap 'rm -rf "$work"' EXIT
needed=(CMakeLists.txt CHANGELOG.md cmake/release_info.cmake scripts/release.sh tests/harness/release_info.sh scripts/setup.sh)
# A refusal comes at once; a release would take minutes.
refusal_deadline=120

# repository DIR: a repository in DIR with the files release.sh needs, committed.
repository() {
    mkdir -p "$1"
    (cd "$source_dir" && cp --parents "${needed[@]}" "$1/")
    git -C "$1" init -q
    git -C "$1" add .
    git -C "$1" -c user.name=Test -c user.email=test@example.org commit -q -m test
}

# commit DIR: commits all changes in DIR.
commit() {
    git -C "$1" -c user.name=Test -c user.email=test@example.org commit -q -a -m change
}

# refuses WHAT DIR ERROR [OPTION...]: release.sh in DIR stops with status 1,
# exactly the line "release.sh: ERROR" on its standard error stream, and no
# build-release/.
refuses() {
    local what=$1 dir=$2 expected="release.sh: $3" status=0
    shift 3
    timeout "$refusal_deadline" bash "$dir/scripts/release.sh" "$@" >"$work/out" 2>"$work/err" </dev/null || status=$?
    if ((status == 124)); then
        fail "$what: release.sh was still running after $refusal_deadline s"
    elif ((status != 1)); then
        fail "$what: release.sh ended with status $status, not 1"
    fi
    [[ $(<"$work/err") == "$expected" ]] || fail "$what: release.sh said '$(<"$work/err")', not '$expected'"
    [[ ! -e $dir/build-release ]] || fail "$what: release.sh made $dir/build-release"
}

version=$(sed -n 's/^project(rizidi VERSION \([0-9.]*\)[ )].*/\1/p' "$source_dir/CMakeLists.txt")
[[ -n $version ]] || fail "no version in $source_dir/CMakeLists.txt"

clean=$work/clean
repository "$clean"
usage="usage: bash scripts/release.sh [--only deb|windows|web]"
refuses "an unknown option" "$clean" "unknown option '--all' ($usage)" --all
refuses "--only without a value" "$clean" "--only takes deb, windows or web ($usage)" --only
refuses "--only of no artefact" "$clean" "--only takes deb, windows or web ($usage)" --only rpm
refuses "--only of two artefacts" "$clean" "--only takes deb, windows or web ($usage)" --only deb web

not_committed="the work tree has changes not committed (git status lists them): a release is made from a commit alone"
modified=$work/modified
repository "$modified"
echo "- An item not committed." >>"$modified/CHANGELOG.md"
refuses "a file changed" "$modified" "$not_committed"
untracked=$work/untracked
repository "$untracked"
touch "$untracked/new_file.cpp"
refuses "a file not tracked" "$untracked" "$not_committed"
staged=$work/staged
repository "$staged"
git -C "$staged" rm -q --cached CHANGELOG.md
refuses "a file removed from the index" "$staged" "$not_committed"

bumped=$work/bumped
repository "$bumped"
sed -i "s/^project(rizidi VERSION ${version//./\\.}/project(rizidi VERSION 99.0.0/" "$bumped/CMakeLists.txt"
commit "$bumped"
refuses "a version without a changelog entry" "$bumped" \
    "CHANGELOG.md has no entry for the version 99.0.0: add '## 99.0.0 - YYYY-MM-DD' with its items at the top"

broken=$work/broken
repository "$broken"
heading_line=$(grep -n -m1 '^## ' "$broken/CHANGELOG.md" | cut -d: -f1)
sed -i "${heading_line}s/ - .*//" "$broken/CHANGELOG.md"
commit "$broken"
refuses "a heading without its date" "$broken" \
    "CHANGELOG.md:$heading_line: a release's heading reads '## VERSION - YYYY-MM-DD', not '## $version'"

equals=$work/with=sign
repository "$equals"
refuses "a path with '='" "$equals" \
    "the clone's path, $equals, holds '=', which the compilers cannot map out of the programs"

no_clone=$work/no_clone
mkdir -p "$no_clone"
(cd "$source_dir" && cp --parents "${needed[@]}" "$no_clone/")
refuses "no git clone" "$no_clone" "$no_clone is not a git clone with a commit to release"

end_checks "release.sh's refusals" "release.sh refusal checks passed"
