#!/usr/bin/env bash
# Without a display the game writes its runtime error report, byte for byte,
# to the standard error stream, nothing else anywhere, and ends at once with
# status 1. The report names the line of the open request in main_loop.cpp.
source "$(dirname "$0")/../harness/window.sh"
main_loop_source=$(dirname "$0")/../../platform/main_loop.cpp

lines=$(grep -n 'display_open(' "$main_loop_source" | cut -d: -f1)
[[ $lines =~ ^[0-9]+$ ]] || fail "expected exactly one display_open( in $main_loop_source, found lines: $lines"
printf '\r\nAborting due to runtime error 1 (illegal function call) at line %d of main_loop.cpp::()\r\n\r\n' \
    "$lines" >"$WORK/expected.err"

# A display number that no server answers, neither on its socket file nor on
# the abstract socket of the same name.
unserved=59999
while [[ -e /tmp/.X11-unix/X$unserved ]] || grep -q "@/tmp/.X11-unix/X$unserved\$" /proc/net/unix; do
    unserved=$((unserved - 1))
done

no_display=(-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=)
cases=(
    "no display at all|${no_display[*]}"
    "a display that no server answers|${no_display[*]} DISPLAY=:$unserved"
    "only SDL's invisible dummy video|${no_display[*]} SDL_VIDEODRIVER=dummy"
    "only SDL's invisible offscreen video|${no_display[*]} SDL_VIDEODRIVER=offscreen"
    "a video driver that does not exist|${no_display[*]} SDL_VIDEODRIVER=no-such-driver"
)
for entry in "${cases[@]}"; do
    name=${entry%%|*}
    read -r -a environment <<<"${entry#*|}"
    started=$(now_ms)
    status=0
    timeout 10 env "${environment[@]}" "$GAME" >"$WORK/out" 2>"$WORK/err" </dev/null || status=$?
    took=$(($(now_ms) - started))
    ((status == 1)) || fail "$name: status $status, not 1"
    [[ ! -s $WORK/out ]] || fail "$name: the game wrote to its standard output: $(cat -A "$WORK/out")"
    cmp -s "$WORK/err" "$WORK/expected.err" ||
        fail "$name: the standard error is $(cat -A "$WORK/err"), not $(cat -A "$WORK/expected.err")"
    ((took < 2000)) || fail "$name: the game took $took ms to give up"
    echo "$name: the report for line $lines, status 1, in $took ms"
done
