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

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr Uint64 kIntervalMs = 10;

bool stop_requested() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) return true;
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) return true;
    }
    return false;
}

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
    SDL_SetMainReady();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "rizidi_present_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("present floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                          kHeight, SDL_WINDOW_SHOWN);
    if (window == nullptr || SDL_GetWindowSurface(window) == nullptr) {
        std::fprintf(stderr, "rizidi_present_floor: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    std::uint32_t shade = 0;
    Uint64 next = SDL_GetTicks64();
    while (!stop_requested()) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface == nullptr) break;
        shade = (shade + 1) & 0xFF;
        fill_surface(surface, 0xFF000000u | shade << 16 | shade << 8 | shade);
        SDL_UpdateWindowSurface(window);
        next += kIntervalMs;
        const Uint64 now = SDL_GetTicks64();
        if (next > now) {
            SDL_Delay(static_cast<Uint32>(next - now));
        } else {
            next = now;
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
