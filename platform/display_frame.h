#pragma once

#include <cassert>

#include "platform/frame.h"

// How a facility's lock and unlock reach the drawing calls of display.h
// (display_draw.cpp), which draw into the frame buffer the facility gives.

// At the outermost lock: the frame that follows is drawn into target.
void display_draw_begin(Frame& target);
// At the outermost unlock: the frame is finished.
void display_draw_end();

// The frame buffer's pixels changed by other means than the drawing calls:
// at open, or when the window's surface was made anew. Called by the game's
// thread, between frames.
void display_draw_forget();

// True between display_draw_begin and display_draw_end.
bool display_drawing();

// The facility's rules: inside a frame, only drawing and the key queries.
inline void expect_outside_frame() {
    assert(!display_drawing() && "only drawing and the key queries happen between display_lock and the unlock");
}
