# Sourced: the window tests' list, tests/window/cases.txt, as one backend
# reads it.
#   window_cases BACKEND   a line for each case: "run|NAME|TOOLS|SECONDS|SCRIPT
#                          ARGS..." or "skip|NAME|WHY"
window_cases() {
    local backend=$1 column line name tools script seconds x11 wayland wine desktop verdict
    case $backend in
        x11 | wayland | wine | desktop) ;;
        *) echo "window_cases: no backend '$backend' (x11, wayland, wine or desktop)" >&2; return 2 ;;
    esac
    while IFS= read -r line; do
        [[ $line =~ ^[[:space:]]*(#|$) ]] && continue
        IFS='|' read -r name tools script seconds x11 wayland wine desktop <<<"$line"
        for column in name tools script seconds x11 wayland wine desktop; do
            printf -v "$column" '%s' "$(sed 's/^[[:space:]]*//; s/[[:space:]]*$//' <<<"${!column}")"
        done
        [[ -n $name && -n $desktop && $desktop != *"|"* ]] || { echo "window_cases: a line without every column: $line" >&2; return 1; }
        verdict=${!backend}
        if [[ $verdict == run ]]; then
            echo "run|$name|$tools|$seconds|$script"
        else
            echo "skip|$name|$verdict"
        fi
    done <"$(dirname "${BASH_SOURCE[0]}")/../window/cases.txt"
}
