#pragma once

// red_first, which turns a frame's 0xAARRGGBB word into 0x00BBGGRR, is the
// game's own (game/frame.h), for a canvas that draws red first; the
// platform's surfaces of BGR888 take it from there.
#include "game/frame.h"
