#pragma once

#include "platform/main_loop.h"

// The page's canvas, beside what display.h opens: what the page's loop does
// with it around each pass.

// Takes the page's key events: the keys typed go to the loop's queue. There
// is no window to close in a page, and reloading it ends the game at once.
void web_display_take_events(MainLoop& loop);

// Copies the frame drawn last to the canvas, which the browser shows once the
// page's turn ends.
void web_display_show();
