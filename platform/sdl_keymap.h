#pragma once

#include <SDL.h>

#include "game/pass_input.h"

// What a key press types when the key has no character of its own, as a PC
// keyboard's BIOS gives it: Escape, Enter, Backspace and Tab their
// characters; the cursor and editing keys, the function keys and the
// keypad's (while NumLock is off) 255 and their extended code, the arrows
// 'H', 'P', 'K' and 'M'; Ctrl with a letter its control character. The empty
// key when the press types nothing, or when its text is what gets typed.
KeyText pc_key_press(SDL_Scancode scancode, SDL_Keymod modifiers);
