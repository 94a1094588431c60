# shellcheck shell=bash
# Sourced by the Wine checks: Wine prefixes in scratch folders and stand-ins
# that run the Windows programs under Wine, for the scripts that take the
# Linux programs' paths.
#   wine_boot_prefix DIR             a new prefix in DIR (wineboot -i)
#   wine_copy_prefix TEMPLATE DIR    a prefix of its own for one check, made
#                                    from a booted one in a moment
#   wine_end_prefix DIR              ends the Wine processes of that prefix
#   wine_stand_in EXE FILE           FILE runs "wine EXE ARGS..." in the prefix
#                                    that WINEPREFIX names when FILE runs
# Wine says nothing of its own: WINEDEBUG=-all.

export WINEDEBUG=-all
# No menu entries nor file associations on the build machine's desktop.
export WINEDLLOVERRIDES="winemenubuilder.exe=d"

# Wine takes only absolute prefix paths.
wine_boot_prefix() {
    local dir
    dir=$(realpath -m "$1")
    wine_end_prefix "$dir"
    rm -rf "$dir"
    WINEPREFIX=$dir env -u DISPLAY -u WAYLAND_DISPLAY wineboot -i >"$dir.log" 2>&1 ||
        { cat "$dir.log" >&2; echo "wine: wineboot -i failed for $dir" >&2; return 1; }
    WINEPREFIX=$dir timeout 120 wineserver -w ||
        { echo "wine: the Wine server of $dir did not end within 120 s of wineboot" >&2; return 1; }
    [[ -f $dir/system.reg ]] || { echo "wine: wineboot made no prefix in $dir" >&2; return 1; }
}

# Each check has its own X server, and a prefix's Wine processes keep to the
# display they first met: hence a prefix a check. The system files are
# shared as hard links, which Wine only reads; its registry files, which it
# writes, are copies.
wine_copy_prefix() {
    local template dir file
    template=$(realpath -m "$1") dir=$(realpath -m "$2")
    wine_end_prefix "$dir"
    rm -rf "$dir"
    cp -al "$template" "$dir"
    for file in "$dir"/*.reg; do
        cp --remove-destination "$template/${file##*/}" "$file"
    done
}

# A prefix's Wine processes are found through the prefix folder itself: end
# them before it goes.
wine_end_prefix() {
    local dir
    dir=$(realpath -m "$1")
    [[ -d $dir ]] || return 0
    WINEPREFIX=$dir wineserver -k 2>/dev/null || true
    local status=0
    WINEPREFIX=$dir timeout 60 wineserver -w 2>/dev/null || status=$?
    ((status != 124)) || echo "wine: the Wine server of $dir did not end within 60 s" >&2
    return 0
}

wine_stand_in() {
    local exe=$1 file=$2
    printf '#!/bin/sh\n# Stands in for %s: the Windows program under Wine.\nexec wine %q "$@"\n' \
        "${exe##*/}" "$exe" >"$file"
    chmod +x "$file"
}
