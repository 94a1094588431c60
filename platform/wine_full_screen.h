#pragma once

#include <SDL.h>

// Full screen is the display's size. Under Wine a window manager's late word
// of the window's size before the switch can leave the Windows window smaller
// than the screen its X window covers, and SDL's surface with it, shown in a
// corner: the window is given the display's size again then, a few times a
// switch at most. Windows itself, X11 and Wayland give the display's size;
// elsewhere than on Windows this does nothing.

// Resizes since the last switch to full screen.
struct FullScreenResizes {
    int count;
};

// Takes a change of the window's size; the count starts again at each switch.
void keep_full_screen_size(FullScreenResizes& resizes, SDL_Window* window, const SDL_WindowEvent& event);
