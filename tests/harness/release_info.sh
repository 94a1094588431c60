# Sourced by the scripts that make release artefacts: release_info NAME sets
#   RIZIDI_VERSION       the version, from project() in CMakeLists.txt
#   RIZIDI_RELEASE_DATE  its date, from its entry in CHANGELOG.md
# as cmake/release_info.cmake reads them, and exports SOURCE_DATE_EPOCH, the
# time of the last commit unless the caller set it, for every file time in
# the artefacts. It prints a one-line error, after "NAME: ", and returns 1
# when the changelog has no entry for the version or breaks its rules.

release_info() {
    local name=$1 root output
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
    if ! output=$(cmake -P "$root/cmake/release_info.cmake" 2>&1); then
        # CMake's error, its words joined again from the lines it wraps them in.
        echo "$name: $(sed -En '/^CMake Error/,/^(Call Stack|$)/s/^  //p' <<<"$output" | paste -sd' ')" >&2
        return 1
    fi
    read -r RIZIDI_VERSION RIZIDI_RELEASE_DATE <<<"$(tail -n 1 <<<"$output")"
    if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
        SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) ||
            { echo "$name: no commit to take the time from; set SOURCE_DATE_EPOCH" >&2; return 1; }
    fi
    [[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] ||
        { echo "$name: SOURCE_DATE_EPOCH must be seconds since 1970, not '$SOURCE_DATE_EPOCH'" >&2; return 1; }
    export SOURCE_DATE_EPOCH
}
