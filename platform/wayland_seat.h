#pragma once

// Before SDL's video starts: SDL's Wayland driver writes through the seat of
// a compositor that offers none (Weston's headless backend), and the game
// would crash at start. Where SDL would take the Wayland driver and the
// compositor lists no wl_seat among its globals, the game goes through X11
// instead when DISPLAY names a server (an Xwayland, as a rule), saying so in
// the one line kWaylandNoSeatLine on the standard error stream; without one
// it ends as it does without a display, with the error report alone.
//
// Returns false when the game must end as without a display.
bool wayland_seat_choose_driver();

constexpr char kWaylandNoSeatLine[] =
    "rizidi: the Wayland compositor offers no seat (no keyboard): playing through X11 instead\n";
