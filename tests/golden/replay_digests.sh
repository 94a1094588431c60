# Shared by check.sh and update.sh: replay_digests REPLAY SCRIPT PASSES prints
# "STATE-SHA256 FRAME-SHA256" of that golden replay.
replay_digests() {
    local replay=$1 script=$2 passes=$3
    local keys
    keys="$(dirname "${BASH_SOURCE[0]}")/keys/$script.keys"
    [[ -f $keys ]] || { echo "golden replay $script: no key script $keys" >&2; return 1; }
    local frame
    frame=$(mktemp --suffix=.ppm)
    local state status=0
    state=$("$replay" --passes "$passes" --keys "$keys" --state --frame "$frame" | sha256sum) || status=$?
    if ((status != 0)); then
        rm -f "$frame"
        echo "golden replay $script: rizidi-replay failed with status $status after $passes passes" >&2
        return 1
    fi
    local frame_digest
    frame_digest=$(sha256sum <"$frame")
    rm -f "$frame"
    echo "${state%% *} ${frame_digest%% *}"
}
