#pragma once

#include "platform/display.h"

// The headless twin of the display: no window, no pause, the frames drawn
// into a frame in memory. The replay tool, the tests and the benchmarks drive
// it with scripted input, through the same main loop as any other display.

// The frame the game draws into while the display is open.
const Frame& headless_frame();

// Whether the display is open, and the caption last set.
bool headless_is_open();
const char* headless_title();
