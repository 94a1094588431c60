#pragma once

#include "platform/main_loop.h"
#include "platform/pad_source.h"

// The page's canvas, beside what display.h opens: what the page's loop does
// with it around each pass.

// The display opens in steps, each of them a task of its own for the page:
// SDL's video, which takes the page's key events, then its window, which is
// the canvas; display_open takes whichever steps are left.
void web_display_start_video();
void web_display_make_window();

// Starts the browser's gamepads, through SDL's game controllers, once the
// display is open.
void web_display_start_pads();

// Takes the page's key and game-controller events: the keys typed go to the
// loop's queue, the pads' to theirs. There is no window to close in a page,
// and reloading it ends the game at once.
void web_display_take_events(MainLoop& loop, PadSource& pads);

// Copies the frame drawn last to the canvas, which the browser shows once the
// page's turn ends.
void web_display_show();
