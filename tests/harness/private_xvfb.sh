# Sourced by the measuring scripts: a scratch folder $work and an X server of
# their own, its screen $xvfb_screen (1024x768x24 unless set before), all gone
# at exit.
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

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
xvfb_start "${xvfb_screen:-1024x768x24}" "$work/xvfb.log" || exit 1
xvfb_pid=$XVFB_PID
export DISPLAY=$XVFB_DISPLAY
