#pragma once

// The page's canvas, beside what display.h opens: what the page's loop does
// with it around each pass.

// The display opens in steps, each of them a task of its own for the page:
// SDL's video, which takes the page's key events, then its window, which is
// the canvas; display_open takes whichever steps are left.
void web_display_start_video();
void web_display_make_window();

// Copies the frame drawn last to the canvas, which the browser shows once the
// page's turn ends.
void web_display_show();
