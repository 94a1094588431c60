#pragma once

#include "platform/frame.h"

// The frame buffer of the facility this program links; the drawing calls of
// display.h (display_draw.cpp) draw into it.
Frame& display_frame();
