#pragma once

#include <SDL.h>

#include "platform/main_loop.h"
#include "platform/pad_source.h"

// The desktop window, beside what display.h opens: what the desktop
// program's loop does with it around each pass. All on the process's main
// thread, as SDL wants its video and event calls.

// Takes the window's events: the keys typed go to the loop's queue, a close
// request among them. A window made anew by another program's resizing gets
// the last picture back, and the loop draws into wherever it now shows. A
// lost display connection ends the process with status 1 and one line.
// Every event goes to the pads too.
void sdl_display_take_events(MainLoop& loop, PadSource& pads);

// Shows the frame the loop drew last, or, when a frame was not drawn, what
// the window showed before, if it asks to be drawn again.
void sdl_display_show(bool frame_drawn);

// Whether a key pressed switches between the window and full screen: F11, or
// Alt with either Enter; not the repeats of a key held.
bool sdl_is_full_screen_switch(const SDL_KeyboardEvent& key);
