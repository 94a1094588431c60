# Sourced by the measuring scripts: a scratch folder $work and an X server of
# their own, its screen $xvfb_screen (1024x768x24 unless set before), on a
# display number Xvfb picks (it writes it to fd 3), all gone at exit.
# $program_pid, when set, is ended first, then what end_helpers ends, when the
# script defines it.
work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
    [[ -n $program_pid ]] && kill -KILL "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    declare -F end_helpers >/dev/null && end_helpers
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1024x768x24}" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "$(basename "$0"): Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
