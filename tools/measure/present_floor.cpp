// rizidi_present_floor: the least a program can do to show a changed 800 x 600
// frame every 10 ms, through SDL's own window surface as the game's display
// does. Its CPU share is the floor the game's is measured against. It runs
// until its window is closed, Escape is pressed or it is told to stop.

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "tools/measure/floor_loop.h"

namespace {

// Every pixel changes from one frame to the next, as a frame of the game may.
void fill_surface(SDL_Surface* surface, std::uint32_t colour) {
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    auto* row = static_cast<unsigned char*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y, row += surface->pitch) {
        auto* pixels = reinterpret_cast<std::uint32_t*>(row);
        std::fill(pixels, pixels + surface->w, colour);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

}  // namespace

int main() {
    SDL_Window* window = floor_open_window("rizidi_present_floor", "present floor");
    if (window == nullptr) return 1;
    std::uint32_t shade = 0;
    Uint64 next = SDL_GetTicks64();
    while (!floor_stop_requested()) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface == nullptr) break;
        shade = (shade + 1) & 0xFF;
        fill_surface(surface, 0xFF000000u | shade << 16 | shade << 8 | shade);
        SDL_UpdateWindowSurface(window);
        floor_wait_for_next(next);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
