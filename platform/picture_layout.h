#pragma once

#include "game/player.h"

// Where the picture lies in the desktop window, as the presenter shows it,
// and which picture pixel a point of the window falls on.

// How the frames reach the window's surface: the game draws straight into
// it; or into a frame of the presenter's own that is scaled into it, the
// largest 4:3 rectangle that fits, centred on black (frame_scaler.h); or
// that is copied to its top-left corner, a device pixel a picture pixel.
enum class Presentation { straight, scaled, top_left };

struct PictureLayout {
    Presentation presentation;
    int window_width, window_height;  // in SDL's window coordinates, its mouse events'
    int area_width, area_height;      // the window's surface, in device pixels
};

// The picture pixel shown at window point (window_x, window_y): the one under
// the device pixel there, as the scaler shows it (the picture pixel under the
// device pixel's centre). False off the picture: off the window, on the black
// around a scaled picture, beyond a frame copied to the top-left.
bool window_to_picture(const PictureLayout& layout, int window_x, int window_y, ScreenPoint& point);
