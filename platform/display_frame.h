#pragma once

#include "platform/frame.h"

// The frame buffer of the facility this program links; the drawing calls of
// display.h (display_draw.cpp) draw into it.
Frame& display_frame();

// The facility calls these at its outermost lock and unlock: drawing in
// between may reach the frame buffer only at the unlock (see frame_cache.h).
void display_draw_begin();
void display_draw_end();

// The frame buffer's pixels are about to change, or it is replaced, by other
// means than the drawing calls: at open, say. Called before the change.
void display_draw_forget();
