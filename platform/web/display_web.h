#pragma once

#include "platform/main_loop.h"
#include "platform/pad_source.h"

// The page's canvas, beside what display.h opens: what the page's loop does
// with it around each pass.

// Takes the page's key and game-controller events: the keys typed go to the
// loop's queue, the pads' to theirs. There is no window to close in a page,
// and reloading it ends the game at once.
void web_display_take_events(MainLoop& loop, PadSource& pads);

// Copies the frame drawn last to the canvas, which the browser shows once the
// page's turn ends.
void web_display_show();
