#pragma once

#include <SDL.h>

#include "platform/key_queue.h"

// The PC set-1 scan code of a key (the E0-prefixed keys by their second byte,
// so the cursor keys share 72, 80, 75 and 77 with the keypad's 8, 2, 4 and
// 6); 0 for a key a PC keyboard does not have.
int pc_scan_code(SDL_Scancode scancode);

// What a key press queues when the key has no character of its own: Escape,
// Enter, Backspace and Tab as their characters, the rest as 255 and their PC
// extended code (the keypad too while NumLock is off), Ctrl with a letter as
// its control character. The empty key when the text of the press, if any,
// is what gets queued.
KeyText pc_key_press(SDL_Scancode scancode, SDL_Keymod modifiers);
