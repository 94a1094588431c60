# Sourced: the one way the harness waits. Every wait polls for its condition
# up to a deadline and says what it gave up on.

# wait_until SECONDS WHAT COMMAND [ARG...]: runs COMMAND every 20 ms until it
# succeeds (returns 0) or SECONDS have passed; then writes
# "harness: gave up after SECONDS s waiting for WHAT" to the standard error
# stream and returns 1.
wait_until() {
    local seconds=$1 what=$2 deadline
    shift 2
    deadline=$(($(date +%s%N) / 1000000 + seconds * 1000))
    until "$@"; do
        if (($(date +%s%N) / 1000000 >= deadline)); then
            echo "harness: gave up after $seconds s waiting for $what" >&2
            return 1
        fi
        sleep 0.02
    done
}
