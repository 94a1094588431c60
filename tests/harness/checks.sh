# Checks that go on after a failure, so that one run reports every fault:
# source this, call fail for each, and end with end_checks.

failures=0

# fail MESSAGE: reports one failed check and goes on.
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# end_checks WHAT PASSED: exits 1, saying how many checks of WHAT failed, if
# any did; otherwise prints PASSED.
end_checks() {
    if ((failures > 0)); then
        echo "$failures checks of $1 failed" >&2
        exit 1
    fi
    echo "$2"
}
