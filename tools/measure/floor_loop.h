#pragma once

#include <SDL.h>

#include <cstdio>

// What the floor programs share: their 800 x 600 window, their loop's end
// and its pace.

// Shows are this far apart, as the game's frames at the least.
constexpr Uint64 kFloorIntervalMs = 10;

// True once the window was closed or Escape pressed.
inline bool floor_stop_requested() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) return true;
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) return true;
    }
    return false;
}

// Waits for the next deadline after next, on fixed deadlines
// kFloorIntervalMs apart; one already past starts the count anew.
inline void floor_wait_for_next(Uint64& next) {
    next += kFloorIntervalMs;
    const Uint64 now = SDL_GetTicks64();
    if (next > now) {
        SDL_Delay(static_cast<Uint32>(next - now));
    } else {
        next = now;
    }
}

// SDL started and the window shown, 800 x 600 and centred, its surface
// SDL's plain image (no texture, as the game's on X11 and Windows); nullptr,
// with SDL's reason on the standard error stream after the program's name,
// when SDL cannot.
inline SDL_Window* floor_open_window(const char* program, const char* title) {
    SDL_SetMainReady();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: %s\n", program, SDL_GetError());
        return nullptr;
    }
    constexpr int kWidth = 800;
    constexpr int kHeight = 600;
    SDL_Window* window =
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, SDL_WINDOW_SHOWN);
    if (window == nullptr || SDL_GetWindowSurface(window) == nullptr) {
        std::fprintf(stderr, "%s: %s\n", program, SDL_GetError());
        SDL_Quit();
        return nullptr;
    }
    return window;
}
