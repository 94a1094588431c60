#pragma once

#include <SDL.h>

#include "game/frame.h"
#include "platform/key_queue.h"

// The desktop window, beside what display.h opens: what the desktop
// program's loop does with it around each pass. All on the process's main
// thread, as SDL wants its video and event calls. The input is the input
// seam's (input_seam.h); the window takes what is its own.

// SDL's video started, the first step of display_open, which takes the steps
// left: a loop may start what needs SDL before the window shows. False when
// no display can be made, and display_open then fails at once.
bool sdl_display_start_video();

// Takes an event of the window's own: the full-screen switch, a change of
// size (the window made anew by another program's resizing, or by the
// switch), a request to draw it again; a lost display connection ends the
// process with status 1 and one line. Every other event is left alone.
void sdl_display_take_event(const SDL_Event& event, KeyQueue& keys);

// Where the game draws its next frame: after a change of size it is
// somewhere else, with the last picture in it.
Frame* sdl_display_frame();

// Shows the frame the loop drew last, or, when a frame was not drawn, what
// the window showed before, if it asks to be drawn again.
void sdl_display_show(bool frame_drawn);

// Whether a key pressed switches between the window and full screen: F11, or
// Alt with either Enter; not the repeats of a key held.
bool sdl_is_full_screen_switch(const SDL_KeyboardEvent& key);
