#pragma once

#include <SDL.h>

#include "game/player.h"

// The pointer as an input source: a mouse button held, a pen, or a finger on
// the picture (SDL makes mouse events of a pen's and of a first finger's)
// walks the dot towards the point held, in the eight directions the keys
// give and at their speed, and stops it there. Letting go, the point leaving
// the picture or the window's focus changing stops it; after a change of
// focus only a fresh press walks again, as a key pressed again does.

// A direction is held while the point lies more than this many picture
// pixels from the dot along it. The dot steps up to 2 pixels a pass on each
// axis, so it comes to rest within reach of the point rather than stepping
// to and fro across it.
constexpr int kPointerReach = 4;

// The directions that walk a dot at dot towards point.
unsigned pointer_directions(ScreenPoint point, ScreenPoint dot);

// Where a point in the window's coordinates (SDL's mouse events') lies in the
// picture; false off the picture (the black around it in full screen, the
// rest of a window larger than the frame).
using WindowToPicture = bool (*)(int window_x, int window_y, ScreenPoint& point);

struct PointerSource {
    Uint32 buttons;     // SDL_BUTTON() bits of the buttons held since pressed here
    bool on_picture;    // the pointer lies on the picture
    ScreenPoint point;  // and there, when it does
};

// Takes a button pressed or let go, a move, the pointer leaving the window or
// a change of the window's focus; every other event is left alone.
void pointer_source_take_event(PointerSource& pointer, const SDL_Event& event, WindowToPicture to_picture);

// The directions the pointer holds now, the dot being at dot.
unsigned pointer_source_held(const PointerSource& pointer, ScreenPoint dot);
