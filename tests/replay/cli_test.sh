#!/usr/bin/env bash
# The replay tool's command line: help, every kind of bad input (exit 2 with a
# one-line message, nothing on stdout and no partial output file), outputs
# checked before the first pass, devices and files it did not make left in
# place, bounded memory, the frame file's format, and the same bytes from the
# same arguments.
# Argument: the rizidi-replay executable, or a stand-in that runs the Windows
# build under Wine: Wine maps the whole Linux file system to its drive Z:, so
# Linux paths, /dev/null and /dev/full among them, reach the Windows program
# as files on Z:, which on Windows itself they are not.
set -uo pipefail
replay=${1:?usage: cli_test.sh RIZIDI-REPLAY}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../harness/checks.sh"
# Under Wine (tests/harness/wine.sh's stand-in) the checks of what only
# Unix has are left out: pipes, symbolic links, permissions, the signal of the
# file size limit, file names with a newline and arguments that are not UTF-8.
under_wine=0
[[ $(head -c 2 "$replay") == '#!' ]] && grep -q '^exec wine ' "$replay" && under_wine=1

# expect_one_line NAME: the last run's stderr is one line starting
# "rizidi-replay: ", UTF-8 without control characters.
expect_one_line() {
    local name=$1 lines
    lines=$(wc -l <"$work/stderr")
    ((lines == 1)) || fail "$name: $lines lines on stderr, not 1: $(cat "$work/stderr")"
    grep -q '^rizidi-replay: ' "$work/stderr" || fail "$name: stderr is not a rizidi-replay message: $(cat "$work/stderr")"
    LC_ALL=C grep -q '[[:cntrl:]]' <(tr -d '\n' <"$work/stderr") &&
        fail "$name: control characters in the message: $(od -An -c "$work/stderr" | head -3)"
    iconv -f UTF-8 -t UTF-8 "$work/stderr" >/dev/null 2>&1 || fail "$name: the message is not UTF-8: $(od -An -c "$work/stderr" | head -3)"
}

# expect_no_leftovers NAME: no temporary file of a frame left in $work.
expect_no_leftovers() {
    local left
    left=$(find "$work" -name '.*.partial' | head -3)
    [[ -z $left ]] || fail "$1: left temporary files behind: $left"
}

# expect_bad NAME ARGS...: exit status 2, nothing on stdout, one line on stderr
# starting "rizidi-replay: ", and no frame file left at $work/out.ppm. Every
# output is checked before the first pass, so a bad one is refused at once,
# however many passes were asked for.
expect_bad() {
    local name=$1
    shift
    rm -f "$work/out.ppm"
    local status=0
    timeout 60 "$replay" "$@" >"$work/stdout" 2>"$work/stderr" </dev/null || status=$?
    ((status == 2)) || fail "$name: exit status $status, not 2"
    [[ ! -s $work/stdout ]] || fail "$name: wrote to stdout: $(head -c 200 "$work/stdout")"
    expect_one_line "$name"
    [[ ! -e $work/out.ppm ]] || fail "$name: left a frame file behind"
    expect_no_leftovers "$name"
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

# A device that refuses every write, as /dev/full does: one of its own when
# root can make it (and open it: a folder mounted nodev cannot), so that no
# check depends on the machine's, and /dev/full itself when it is there.
full_devices=()
((EUID == 0)) && mknod "$work/full-device" c 1 7 2>/dev/null && { : >"$work/full-device"; } 2>/dev/null &&
    full_devices+=("$work/full-device")
[[ -c /dev/full ]] && full_devices+=(/dev/full)
full=${full_devices[0]:-}

# --help to a stdout that cannot take it is an error, like any output.
help_cases=("closed")
[[ -n $full ]] && help_cases+=("full")
for kind in "${help_cases[@]}"; do
    status=0
    if [[ $kind == closed ]]; then
        "$replay" --help >&- 2>"$work/stderr" || status=$?
    else
        "$replay" --help >"$full" 2>"$work/stderr" || status=$?
    fi
    ((status == 2)) || fail "--help to a $kind stdout: exit status $status, not 2"
    expect_one_line "--help to a $kind stdout"
done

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

# What the user typed is quoted on one line, its control characters and the
# bytes that are not UTF-8 written out: NAME|what the message shows|ARGS...,
# the arguments apart by "|".
printf '1 \033[2JR\n' >"$work/escape.keys"
printf '1 R\377\n' >"$work/not-utf-8.keys"
printf 'x R\n' >"$work/two"$'\n'"lines.keys"
quoted_cases=(
    "--passes with a newline|'5\n'|--passes|"$'5\n'
    "--passes with an escape sequence|'\x1B[2J'|--passes|"$'\e[2J'
    "unknown option with a carriage return|'--speed\r'|"$'--speed\r'
    "missing key file named with a newline|'$work/no\nsuch.keys'|--keys|$work/no"$'\n'"such.keys"
    "frame in a missing directory named with a tab|'/nonexistent/a\tb/x.ppm'|--frame|/nonexistent/a"$'\t'"b/x.ppm"
    "key script word with an escape sequence|not '\x1B[2JR'|--keys|$work/escape.keys"
    "key script word not UTF-8|not 'R\xFF'|--keys|$work/not-utf-8.keys"
)
# Windows takes its arguments through a code page, in which a byte that is not
# UTF-8 is another character, and its file names hold no newline.
((under_wine == 0)) && quoted_cases+=(
    "--passes not UTF-8|'5\xFF'|--passes|"$'5\xff'
    "malformed key script named with a newline|two\nlines.keys: line 1: PASS|--keys|$work/two"$'\n'"lines.keys"
)
for entry in "${quoted_cases[@]}"; do
    IFS='|' read -r -d '' -a fields < <(printf '%s\0' "$entry") || true
    expect_bad "${fields[0]}" "${fields[@]:2}"
    expect_message "${fields[0]}" "${fields[1]}"
done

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

# Memory: a key script is read up to 64 MiB and no further, so that an
# endless stream ends too, and parsing it takes little more than its text, so
# that one too large for the memory allowed is refused with a message, never
# a crash.
expect_bad "key script from /dev/zero" --keys /dev/zero
expect_message "key script from /dev/zero" "is larger than 64 MiB"
head -c $((64 * 1024 * 1024 + 1)) /dev/zero | tr '\0' '#' >"$work/too-large.keys"
expect_bad "key script of 64 MiB and a byte" --keys "$work/too-large.keys"
expect_message "key script of 64 MiB and a byte" "is larger than 64 MiB"
rm -f "$work/too-large.keys"
# A sanitizer build, which reserves terabytes of address space, cannot start
# under such a limit at all.
memory_limit=200000
if { (ulimit -v "$memory_limit" && exec "$replay" --passes 0) >/dev/null 2>&1; } 2>/dev/null; then
    # 64 MiB of "1 1 1 ...": one line, 32 Mi words.
    yes 1 | tr '\n' ' ' | head -c $((64 * 1024 * 1024)) >"$work/one-line.keys"
    # 5 million changes, 47 MB of text and 40 MB of changes: more than 60000 KiB.
    seq 1 5000000 | sed 's/$/ R/' >"$work/long.keys"
    # KiB allowed|KEYS|what the message says
    memory_cases=(
        "$memory_limit|/dev/zero|is larger than 64 MiB"
        "$memory_limit|$work/one-line.keys|one-line.keys: line 1: expected 'PASS KEYS'"
        "60000|$work/long.keys|long.keys' does not fit in memory"
    )
    for entry in "${memory_cases[@]}"; do
        IFS='|' read -r limit keys message <<<"$entry"
        status=0
        (ulimit -v "$limit" && exec "$replay" --keys "$keys") >"$work/stdout" 2>"$work/stderr" </dev/null || status=$?
        ((status == 2)) || fail "key script $keys in $limit KiB: exit status $status, not 2"
        [[ ! -s $work/stdout ]] || fail "key script $keys in $limit KiB: wrote to stdout"
        expect_one_line "key script $keys in $limit KiB"
        expect_message "key script $keys in $limit KiB" "$message"
    done
    rm -f "$work/one-line.keys" "$work/long.keys"
else
    echo "replay command line: the memory limit checks left out, as $replay does not start in $memory_limit KiB"
fi

# Outputs that cannot be written, refused before the first pass: with
# 2147483647 passes to run, each would otherwise take hours; and the state,
# which would come first, is not printed.
printf 'a file\n' >"$work/a-file"
unwritable_frames=(
    "frame in a missing directory|/nonexistent/dir/x.ppm"
    "frame path is a directory|$work/a-directory"
    "frame path through a file|$work/a-file/x.ppm"
    "frame path ending in a slash|$work/out.ppm/"
)
for entry in "${unwritable_frames[@]}"; do
    IFS='|' read -r name path <<<"$entry"
    expect_bad "$name" --passes 2147483647 --frame "$path"
    expect_bad "$name, with --state" --passes 5 --state --frame "$path"
done
# The state to a stdout closed or open only for reading.
for kind in closed read-only; do
    status=0
    if [[ $kind == closed ]]; then
        timeout 60 "$replay" --passes 2147483647 --state --frame "$work/out.ppm" >&- 2>"$work/stderr" || status=$?
    else
        timeout 60 "$replay" --passes 2147483647 --state --frame "$work/out.ppm" 1<"$work/a-file" 2>"$work/stderr" ||
            status=$?
    fi
    ((status == 2)) || fail "--state to a $kind stdout, 2147483647 passes: exit status $status, not 2"
    expect_one_line "--state to a $kind stdout, 2147483647 passes"
    [[ ! -e $work/out.ppm ]] || fail "--state to a $kind stdout, 2147483647 passes: left a frame file behind"
    expect_no_leftovers "--state to a $kind stdout, 2147483647 passes"
done
# A frame that does not fit under the file size limit: the write fails part
# way, as on a full disk, and only the temporary file the tool made is
# removed: a new frame file is never made, an old one stays as it was, and the
# state is not printed. The tool itself takes the limit's signal as a failed
# write; the shell ignores it too, as under Wine the limit holds Wine's own
# writes for the program, which sees them fail as on a full disk. Windows
# itself has no such limit.
printf 'the old frame\n' >"$work/kept.ppm"
limit_cases=("signal ignored|out.ppm" "signal ignored|kept.ppm")
((under_wine == 0)) && limit_cases+=("signal as it was|out.ppm" "signal as it was|kept.ppm")
for entry in "${limit_cases[@]}"; do
    IFS='|' read -r signal target <<<"$entry"
    name="frame $target past the file size limit, $signal"
    status=0
    if [[ $signal == "signal ignored" ]]; then
        (trap '' XFSZ && ulimit -f 100 && exec "$replay" --passes 1 --state --frame "$work/$target") >"$work/stdout" \
            2>"$work/stderr" || status=$?
    else
        (ulimit -f 100 && exec "$replay" --passes 1 --state --frame "$work/$target") >"$work/stdout" 2>"$work/stderr" ||
            status=$?
    fi
    ((status == 2)) || fail "$name: exit status $status, not 2"
    expect_one_line "$name"
    [[ ! -s $work/stdout ]] || fail "$name: wrote to stdout: $(head -c 200 "$work/stdout")"
    [[ ! -e $work/out.ppm ]] || fail "$name: left a partial frame file behind"
    [[ $(cat "$work/kept.ppm") == 'the old frame' ]] ||
        fail "$name: the old frame file was not kept: $(head -c 40 "$work/kept.ppm" | od -An -c | head -2)"
    expect_no_leftovers "$name"
done
# Devices are written straight and never removed: one that refuses every
# write gives status 2 and stays a device, /dev/full among them.
for device in "${full_devices[@]}"; do
    expect_bad "frame to $device" --passes 1 --frame "$device"
    [[ -c $device ]] || fail "frame to $device: $device is no longer a character device"
done
if ((EUID == 0)) && mknod "$work/null-device" c 1 3 2>/dev/null && { : >"$work/null-device"; } 2>/dev/null; then
    "$replay" --passes 1 --frame "$work/null-device" || fail "frame to a null device: exit status $?"
    [[ -c $work/null-device ]] || fail "frame to a null device: it is no longer a character device"
    expect_no_leftovers "frame to a null device"
fi
# The state to a stdout that cannot take it: exit 2, a message, and no frame file.
stdout_cases=("closed")
[[ -n $full ]] && stdout_cases+=("full")
for kind in "${stdout_cases[@]}"; do
    rm -f "$work/out.ppm"
    status=0
    if [[ $kind == closed ]]; then
        "$replay" --passes 10 --state --frame "$work/out.ppm" >&- 2>"$work/stderr" || status=$?
    else
        "$replay" --passes 10 --state --frame "$work/out.ppm" >"$full" 2>"$work/stderr" || status=$?
    fi
    ((status == 2)) || fail "--state to a $kind stdout: exit status $status, not 2"
    expect_one_line "--state to a $kind stdout"
    [[ ! -e $work/out.ppm ]] || fail "--state to a $kind stdout: left a frame file behind"
    expect_no_leftovers "--state to a $kind stdout"
done
for device in "${full_devices[@]}"; do
    [[ -c $device ]] || fail "after the state to it: $device is no longer a character device"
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

# A frame replaces a file whole, through its symbolic link, with its
# permissions; a read-only one is refused and kept. A pipe is written straight
# and stays a pipe, and a reader that stops early is a failed write.
if ((under_wine == 0)); then
    printf 'the old frame\n' >"$work/replaced.ppm"
    chmod 640 "$work/replaced.ppm"
    ln -s replaced.ppm "$work/link.ppm"
    "$replay" --passes 1 --frame "$work/link.ppm" || fail "frame through a symbolic link: exit status $?"
    [[ -L $work/link.ppm ]] || fail "frame through a symbolic link: the link was replaced"
    check_frame "frame through a symbolic link" "$work/replaced.ppm"
    [[ $(stat -c %a "$work/replaced.ppm") == 640 ]] ||
        fail "frame over a file of mode 640: the new file has mode $(stat -c %a "$work/replaced.ppm")"
    expect_no_leftovers "frame through a symbolic link"
    if ((EUID != 0)); then
        printf 'the old frame\n' >"$work/read-only.ppm"
        chmod 444 "$work/read-only.ppm"
        expect_bad "frame over a read-only file" --passes 1 --frame "$work/read-only.ppm"
        [[ $(cat "$work/read-only.ppm") == 'the old frame' ]] || fail "frame over a read-only file: the file changed"
    fi

    mkfifo "$work/pipe"
    cat "$work/pipe" >"$work/piped.ppm" &
    reader=$!
    if "$replay" --passes 1 --frame "$work/pipe"; then
        wait "$reader"
        check_frame "frame to a pipe" "$work/piped.ppm"
    else
        fail "frame to a pipe: exit status $?"
        kill "$reader" 2>/dev/null
        wait "$reader" 2>/dev/null
    fi
    [[ -p $work/pipe ]] || fail "frame to a pipe: it is no longer a pipe"
    head -c 100 "$work/pipe" >/dev/null &
    reader=$!
    expect_bad "frame to a pipe whose reader stops early" --passes 1 --frame "$work/pipe"
    kill "$reader" 2>/dev/null
    wait "$reader" 2>/dev/null
    [[ -p $work/pipe ]] || fail "frame to a pipe whose reader stops early: it is no longer a pipe"
fi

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
