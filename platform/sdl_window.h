#pragma once

#include <SDL.h>

#include "game/frame.h"

// The window as every SDL display makes, fills and closes it.

// The game's window, once SDL's video has started: 800 x 600 unless told
// otherwise, centred on the primary screen, its size fixed, with SDL's window
// flags beside SDL_WINDOW_SHOWN. nullptr when SDL cannot make it.
SDL_Window* sdl_create_window(int width = kScreenWidth, int height = kScreenHeight, Uint32 flags = 0);

// Makes that size the window's least and greatest.
void sdl_limit_window_size(SDL_Window* window, int width, int height);

// Back from desktop full screen to the window as it was made, width x height:
// SDL gives it back its size, and its fixed limits are set again, centred on
// the display it is on.
void sdl_leave_full_screen(SDL_Window* window, int width, int height);

// Copies the frame into the surface at its top-left corner, as much of it as
// fits, in the surface's pixel format.
void sdl_copy_frame(const Frame& frame, SDL_Surface* surface);

// Destroys the window, if there is one, and stops SDL if it was started.
void sdl_close(SDL_Window*& window, bool& sdl_started);
