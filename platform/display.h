#pragma once

#include "game/frame.h"
#include "game/player.h"

// A display: where a program shows the game's frames. Each program links
// exactly one: the desktop window (display_sdl.cpp), the web page's canvas
// (web/display_web.cpp) or the headless twin over a frame in memory
// (display_headless.cpp). The program's own loop shows each frame and takes
// the input as its platform does; what every loop shares is main_loop.h's.

// Opens the window: 800 x 600 with a caption, not resizable by the user,
// centred on the primary screen, every pixel black. Returns the frame it
// shows, for the game to draw into; nullptr when no display can be made
// (also when the only one is invisible), whatever was opened closed again.
Frame* display_open();

// Shows text as the window's caption.
void display_set_title(const char* text);

// Closes the window; safe to call when nothing is open.
void display_close();

// The picture pixel under a point of the window, in the coordinates of
// SDL's mouse events, as the display shows the picture now; false off it.
bool display_picture_point(int window_x, int window_y, ScreenPoint& point);
