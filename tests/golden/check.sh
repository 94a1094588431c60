#!/usr/bin/env bash
# Replays every golden key script and compares the digests of the World state
# and the frame it leaves with those in digests.txt.
# Argument: the rizidi-replay executable.
set -uo pipefail
replay=${1:?usage: check.sh RIZIDI-REPLAY}
here=$(dirname "$0")
source "$here/replay_digests.sh"
changed=0
checked=0
while read -r script passes state frame; do
    [[ -z $script || $script == \#* ]] && continue
    if ! got=$(replay_digests "$replay" "$script" "$passes"); then
        changed=$((changed + 1))
        continue
    fi
    checked=$((checked + 1))
    what=()
    [[ ${got%% *} == "$state" ]] || what+=("state")
    [[ ${got##* } == "$frame" ]] || what+=("frame")
    if ((${#what[@]} > 0)); then
        echo "golden replay $script after $passes passes changed (${what[*]}): if the change is intended, run tests/golden/update.sh and commit the new digests" >&2
        changed=$((changed + 1))
    fi
done <"$here/digests.txt"
if ((changed > 0)); then
    echo "$changed of the golden replays changed" >&2
    exit 1
fi
((checked > 0)) || { echo "no golden replay checked" >&2; exit 1; }
echo "golden replays: all $checked unchanged"
