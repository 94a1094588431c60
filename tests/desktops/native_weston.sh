# Weston natively: its headless backend offers Wayland clients no seat, so no
# key reaches them and the game does not run there (the case no_seat checks
# what it does instead).

source "$(dirname "${BASH_SOURCE[0]}")/native.sh"
unset 'BACKEND_LACKS[noseat]'
for word in keys picture geometry title close place; do
    BACKEND_LACKS[$word]="Weston's headless backend offers no seat (no wl_seat): no key reaches a Wayland client, and the game declines to run natively there"
done

way_begin() { :; }
way_end() { :; }
