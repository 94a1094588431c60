#pragma once

#include "platform/display.h"
#include "platform/frame.h"

// The headless twin of the display: the same calls over a memory frame buffer,
// no window and no pause; the caller holds keys down and types them.

// What has been drawn since the display was opened, as the last outermost
// unlock left it: inside a lock, drawing may not have reached it yet.
const Frame& headless_frame();

// Holds the key with this PC scan code down, or releases it.
void headless_set_key_down(int scan_code, bool down);
void headless_release_all_keys();

// Types a key into the 15-key queue that display_next_key takes from.
void headless_type_key(KeyText key);

// Whether the display is open, and the title last set.
bool headless_is_open();
const char* headless_title();

// How many outermost unlocks have marked the frame changed since opening.
int headless_frames_shown();
