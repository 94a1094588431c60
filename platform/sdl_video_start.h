#pragma once

// How the desktop window's SDL starts, and what ends it when the display
// goes away. Whatever else must be in place before the window is made (a
// check of the desktop session, a hint for one driver) goes here too.

// Starts SDL's video quietly (whatever the probing of drivers prints stays
// off the standard error stream, where the game's error report must stand
// alone), with the game's hints, and watches the X connection. Returns the
// video driver's name; nullptr, with SDL stopped again, when no display can
// be made or the only one is invisible.
const char* sdl_video_start();

// The display connection is gone, and every window with it: ends the process
// with status 1 and one line on the standard error stream.
[[noreturn]] void sdl_end_for_lost_display();
