#pragma once

#include <SDL.h>

// Where the window's picture lies on the screen, and its size, as the X
// server has them. SDL takes a move it asked for as made once the window
// manager has had a moment to refuse it, so where a window manager ignores
// moves (Weston's) SDL's word on the window's place is wrong; the server's
// is not. False where the window is no X window, or Xlib cannot be reached.
bool x11_picture_place(SDL_Window* window, int& x, int& y, int& width, int& height);
