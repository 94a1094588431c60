#pragma once

#include <SDL.h>

#include "platform/key_queue.h"

// The keyboard as an input source: the keys typed, from SDL's key, text and
// window events, and the directions held, from its keyboard state.

// Takes a key press, typed text or a request to close the window, and types
// into keys what it gives; false for any other event, which is the
// display's. Where the focus follows the pointer, the pointer leaving the
// window releases every key.
bool keyboard_take_event(const SDL_Event& event, KeyQueue& keys);

// The directions held now: the arrow keys and the keypad's 8, 2, 4 and 6
// (with NumLock on or off), as SDL's keyboard state has them. SDL releases
// every key when its window loses the keyboard focus, and holds none that
// was pressed elsewhere when the window gains it: after a change of focus
// every direction reads as released until its key is pressed again.
unsigned keyboard_held();
