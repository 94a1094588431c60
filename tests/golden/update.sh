#!/usr/bin/env bash
# Rewrites digests.txt from the replays as the code now plays them. Run it only
# when a change to the game's behaviour is intended, and commit the result.
# Argument: the rizidi-replay executable (default: build/rizidi-replay).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
replay=${1:-$here/../../build/rizidi-replay}
[[ -x $replay ]] || { echo "update.sh: no rizidi-replay at $replay (build it, or pass its path)" >&2; exit 2; }
source "$here/replay_digests.sh"
new=$(mktemp)
trap 'rm -f "$new"' EXIT
while IFS= read -r line; do
    read -r script passes _ <<<"$line"
    if [[ -z ${script:-} || $script == \#* ]]; then
        printf '%s\n' "$line" >>"$new"
        continue
    fi
    printf '%s %s %s\n' "$script" "$passes" "$(replay_digests "$replay" "$script" "$passes")" >>"$new"
done <"$here/digests.txt"
if cmp -s "$new" "$here/digests.txt"; then
    echo "update.sh: no digest changed"
else
    diff "$here/digests.txt" "$new" || true
    cp "$new" "$here/digests.txt"
fi
