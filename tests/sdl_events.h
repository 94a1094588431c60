#pragma once

#include <SDL.h>

// SDL's events made by hand, for the tests of what the input sources make of
// them.

inline SDL_Event window_event(SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}
