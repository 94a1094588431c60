#!/usr/bin/env bash
# The replay tool's command line: help, every kind of bad input (exit 2 with a
# one-line message and no partial output file), the frame file's format, and
# the same bytes from the same arguments.
# Argument: the rizidi-replay executable, or a stand-in that runs the Windows
# build under Wine: Wine maps the whole Linux file system to its drive Z:, so
# Linux paths, /dev/null and /dev/full among them, reach the Windows program
# as files on Z:, which on Windows itself they are not.
set -uo pipefail
replay=${1:?usage: cli_test.sh RIZIDI-REPLAY}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../harness/checks.sh"

# expect_bad NAME ARGS...: exit status 2, nothing on stdout, one line on stderr
# starting "rizidi-replay: ", and no frame file left at $work/out.ppm.
expect_bad() {
    local name=$1
    shift
    rm -f "$work/out.ppm"
    local status=0
    timeout 60 "$replay" "$@" >"$work/stdout" 2>"$work/stderr" </dev/null || status=$?
    ((status == 2)) || fail "$name: exit status $status, not 2"
    [[ ! -s $work/stdout ]] || fail "$name: wrote to stdout: $(head -c 200 "$work/stdout")"
    local lines
    lines=$(wc -l <"$work/stderr")
    ((lines == 1)) || fail "$name: $lines lines on stderr, not 1: $(cat "$work/stderr")"
    grep -q '^rizidi-replay: ' "$work/stderr" || fail "$name: stderr is not a rizidi-replay message: $(cat "$work/stderr")"
    [[ ! -e $work/out.ppm ]] || fail "$name: left a frame file behind"
}

# expect_message NAME TEXT: the last run's message contains TEXT.
expect_message() {
    grep -qF -- "$2" "$work/stderr" || fail "$1: message does not mention '$2': $(cat "$work/stderr")"
}

# --help
status=0
"$replay" --help >"$work/stdout" 2>"$work/stderr" || status=$?
((status == 0)) || fail "--help: exit status $status"
grep -q '^usage: rizidi-replay' "$work/stdout" || fail "--help: no usage line on stdout"
[[ ! -s $work/stderr ]] || fail "--help: wrote to stderr"

# Bad options and values.
for passes in -1 1e9x 99999999999 2147483648 "" 12abc " 5" "+5" 0x10; do
    expect_bad "--passes '$passes'" --passes "$passes" --frame "$work/out.ppm"
    expect_message "--passes '$passes'" "--passes must be a whole number"
done
expect_bad "--passes without a value" --passes
expect_message "--passes without a value" "needs a value"
expect_bad "--keys without a value" --state --keys
expect_bad "--frame without a value" --frame
expect_bad "unknown option" --speed 3 --frame "$work/out.ppm"
expect_message "unknown option" "unknown option '--speed'"
expect_bad "a bare word" 100
expect_bad "--passes twice" --passes 1 --passes 2
expect_bad "--keys twice" --keys /dev/null --keys /dev/null
expect_bad "--frame twice" --frame "$work/out.ppm" --frame "$work/other.ppm"

# Key scripts that cannot be read or are malformed.
expect_bad "missing key file" --keys "$work/no-such-file" --frame "$work/out.ppm"
expect_message "missing key file" "no-such-file"
mkdir "$work/a-directory"
expect_bad "key file is a directory" --keys "$work/a-directory" --frame "$work/out.ppm"
if ((EUID != 0)); then
    printf '1 R\n' >"$work/unreadable"
    chmod 000 "$work/unreadable"
    expect_bad "unreadable key file" --keys "$work/unreadable"
fi
malformed=(
    "x R" "0 R" "5 R
3 L" "5 R
5 L" "1 X" "1 UU" "1 R L" "1"
)
for script in "${malformed[@]}"; do
    printf '%s\n' "$script" >"$work/bad.keys"
    expect_bad "malformed key script '${script//$'\n'/\\n}'" --keys "$work/bad.keys" --frame "$work/out.ppm"
    expect_message "malformed key script '${script//$'\n'/\\n}'" "bad.keys: line "
done
# Not named nul.*: on Windows that is the NUL device, whatever its folder.
printf '1 R\n2 L\0\n' >"$work/zero-byte.keys"
expect_bad "NUL in a key script" --keys "$work/zero-byte.keys" --frame "$work/out.ppm"
expect_message "NUL in a key script" "line 2"

# Frame files that cannot be written.
expect_bad "frame in a missing directory" --passes 1 --frame /nonexistent/dir/x.ppm
expect_bad "frame path is a directory" --passes 1 --frame "$work/a-directory"
# A frame that does not fit under the file size limit: the write fails part way
# (the limit's signal ignored, as a full disk would fail it) and the partial
# file is removed. Windows has no such limit; under Wine it holds Wine's own
# writes for the program, which sees them fail as on a full disk.
rm -f "$work/out.ppm"
status=0
(trap '' XFSZ && ulimit -f 100 && exec "$replay" --passes 1 --frame "$work/out.ppm") >"$work/stdout" 2>"$work/stderr" ||
    status=$?
((status == 2)) || fail "frame past the file size limit: exit status $status, not 2"
(($(wc -l <"$work/stderr") == 1)) || fail "frame past the file size limit: stderr is not one line: $(cat "$work/stderr")"
[[ ! -e $work/out.ppm ]] || fail "frame past the file size limit: left a partial frame file behind"
# The state to a stdout that cannot take it: exit 2, a message, and no frame file.
stdout_cases=("closed")
[[ -c /dev/full ]] && stdout_cases+=("full")
for kind in "${stdout_cases[@]}"; do
    rm -f "$work/out.ppm"
    status=0
    if [[ $kind == closed ]]; then
        "$replay" --passes 10 --state --frame "$work/out.ppm" >&- 2>"$work/stderr" || status=$?
    else
        "$replay" --passes 10 --state --frame "$work/out.ppm" >/dev/full 2>"$work/stderr" || status=$?
        "$replay" --passes 1 --frame /dev/full 2>"$work/stderr" && fail "frame to /dev/full: exit status 0"
    fi
    ((status == 2)) || fail "--state to a $kind stdout: exit status $status, not 2"
    (($(wc -l <"$work/stderr") == 1)) || fail "--state to a $kind stdout: stderr is not one line: $(cat "$work/stderr")"
    [[ ! -e $work/out.ppm ]] || fail "--state to a $kind stdout: left a frame file behind"
done

# The frame: a binary PPM of 800 x 600, all black until pass 4000 draws.
check_frame() {
    local name=$1 file=$2
    local header
    header=$(head -c 15 "$file" | od -An -c | tr -s ' ')
    [[ $(head -c 15 "$file") == $'P6\n800 600\n255' ]] || fail "$name: header is$header"
    [[ $(head -c 15 "$file" | tail -c 1 | od -An -tx1 | tr -d ' ') == 0a ]] || fail "$name: header does not end in a newline"
    local size
    size=$(stat -c %s "$file")
    ((size == 15 + 800 * 600 * 3)) || fail "$name: $size bytes, not $((15 + 800 * 600 * 3))"
}
for passes in 0 1 3999; do
    "$replay" --passes "$passes" --frame "$work/black.ppm" || fail "--passes $passes --frame: exit status $?"
    check_frame "frame after $passes passes" "$work/black.ppm"
    (($(tail -c +16 "$work/black.ppm" | tr -d '\0' | wc -c) == 0)) || fail "frame after $passes passes is not all black"
done
"$replay" --passes 4000 --frame "$work/first.ppm" || fail "--passes 4000 --frame: exit status $?"
check_frame "frame after 4000 passes" "$work/first.ppm"
(($(tail -c +16 "$work/first.ppm" | tr -d '\0' | wc -c) > 0)) || fail "frame after 4000 passes is all black"

# The state's form, and the same bytes from the same arguments.
printf '# walk\n1 R\n300 D\n900 -\n4100 UL\n' >"$work/walk.keys"
for run in 1 2; do
    "$replay" --passes 4200 --keys "$work/walk.keys" --state --frame "$work/walk$run.ppm" >"$work/walk$run.state" ||
        fail "walk run $run: exit status $?"
done
cmp -s "$work/walk1.state" "$work/walk2.state" || fail "two runs with the same arguments printed different states"
cmp -s "$work/walk1.ppm" "$work/walk2.ppm" || fail "two runs with the same arguments wrote different frames"
head -4 "$work/walk1.state" | tr '\n' '|' | grep -Eq '^pass 4200\|player -?[0-9]+ -?[0-9]+\|camera -?[0-9]+ -?[0-9]+\|cars 4000\|$' ||
    fail "state header is $(head -4 "$work/walk1.state" | tr '\n' '|')"
(($(grep -c '^car ' "$work/walk1.state") == 4000)) || fail "state does not list 4000 cars"
grep -Evq '^car [0-9]+ -?[0-9]+ -?[0-9]+ -?[01] -?[01] [0-9A-F]{8} [123]$' <(tail -n +5 "$work/walk1.state") &&
    fail "state has a car line of the wrong form: $(grep -Ev '^car [0-9]+ -?[0-9]+ -?[0-9]+ -?[01] -?[01] [0-9A-F]{8} [123]$' <(tail -n +5 "$work/walk1.state") | head -1)"
"$replay" --passes 4200 --state >"$work/idle.state" || fail "idle run: exit status $?"
cmp -s "$work/walk1.state" "$work/idle.state" && fail "the key script changed nothing"
# No --keys and an empty key script are the same run.
: >"$work/empty.keys"
"$replay" --passes 4200 --keys "$work/empty.keys" --state >"$work/empty.state" || fail "empty script run: exit status $?"
cmp -s "$work/idle.state" "$work/empty.state" || fail "an empty key script is not the same as none"

# Player and camera as the rules give them: one key held from pass 1 moves the
# player 2 pixels a pass along the start streets, which stay open all the way,
# and the camera keeps the screen position on the dead zone's edge (x 560 or
# 160, y 420 or 120) once reached. After 4000 idle passes car 1 is at (383, 303).
reasoned=(
    "R|6000|player 11991 -9|camera 11431 -300"
    "L|6000|player -12009 -9|camera -12169 -300"
    "U|6000|player -9 -12009|camera -400 -12129"
    "D|6000|player -9 11991|camera -400 11571"
    "R|84|player 159 -9|camera -400 -300"
    "R|85|player 161 -9|camera -399 -300"
    "-|4000|player -9 -9|camera -400 -300"
)
for entry in "${reasoned[@]}"; do
    IFS='|' read -r keys passes player camera <<<"$entry"
    printf '1 %s\n' "$keys" >"$work/held.keys"
    "$replay" --passes "$passes" --keys "$work/held.keys" --state >"$work/held.state" || fail "keys $keys: exit status $?"
    [[ $(sed -n 2p "$work/held.state") == "$player" ]] ||
        fail "keys $keys for $passes passes: '$(sed -n 2p "$work/held.state")', not '$player'"
    [[ $(sed -n 3p "$work/held.state") == "$camera" ]] ||
        fail "keys $keys for $passes passes: '$(sed -n 3p "$work/held.state")', not '$camera'"
done
grep -qx 'car 1 383 303 0 -1 FFC3A4A7 1' "$work/held.state" || fail "after 4000 idle passes car 1 is $(grep '^car 1 ' "$work/held.state")"

end_checks "the replay command line" "replay command line: all checks passed"
