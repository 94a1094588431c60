# Sourced: a private X server for the tests and the measuring scripts.

# xvfb_start SCREEN LOG: an Xvfb of screen SCREEN (WIDTHxHEIGHTxDEPTH), its
# output in LOG, on the first free display number, which the server picks
# itself and reports once it takes connections; sets XVFB_PID and
# XVFB_DISPLAY (":N"). Fails, with the server's log on the standard error
# stream, if the server has not started within 15 s.
xvfb_start() {
    local screen=$1 log=$2 number_file number= fd deadline=$((SECONDS + 15))
    number_file=$(mktemp)
    exec {fd}>"$number_file"
    Xvfb -displayfd "$fd" -screen 0 "$screen" -nolisten tcp -noreset >"$log" 2>&1 &
    XVFB_PID=$!
    exec {fd}>&-
    until number=$(grep -m1 -x '[0-9][0-9]*' "$number_file" 2>/dev/null); do
        if ! kill -0 "$XVFB_PID" 2>/dev/null || ((SECONDS >= deadline)); then
            rm -f "$number_file"
            echo "Xvfb did not start on a display of its own within 15 s: $(cat "$log")" >&2
            return 1
        fi
        sleep 0.02
    done
    rm -f "$number_file"
    XVFB_DISPLAY=:$number
}
