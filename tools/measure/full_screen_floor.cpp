// rizidi_full_screen_floor: the least a program can do to show an 800 x 600
// picture in desktop full screen every 10 ms, as the game shows its frames
// there: a window switched to full screen, and on fixed deadlines 10 ms apart
// the picture scaled by the game's own scaler (frame_scaler.h) into the
// window's surface, and the whole surface shown. The picture is still, but it
// is scaled and shown whole every time, as a frame of the game may change
// anywhere: as the window's floor (present_floor.cpp) writes every pixel of
// its frames. Its CPU share is the floor the game's in full screen is measured
// against (scripts/full_screen_cpu_share.sh). It runs until Escape is pressed
// or it is told to stop.

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>

#include "game/frame.h"
#include "game/frame_render.h"
#include "game/world.h"
#include "platform/frame_scaler.h"
#include "tools/measure/floor_loop.h"

namespace {

Frame picture;
FrameScaler scaler;

// A still picture of one-pixel lines, as the game's block outlines are.
void draw_picture() {
    frame_clear(picture);
    for (int y = 0; y < kScreenHeight; y += kCellSize) {
        for (int x = 0; x < kScreenWidth; x += kCellSize) {
            frame_box(picture, x, y, x + kBlockSize - 1, y + kBlockSize - 1, kBlockColour);
        }
    }
}

// The whole picture scaled into the surface, on black.
bool scale_into(SDL_Surface* surface) {
    if (SDL_MUSTLOCK(surface) || surface->format->BytesPerPixel != 4) return false;
    frame_scaler_target(scaler, surface->pixels, surface->pitch, surface->w, surface->h, false);
    ScreenRect changed[kBandCount];
    frame_scaler_show(scaler, picture, changed);
    return true;
}

}  // namespace

int main() {
    SDL_Window* window = floor_open_window("rizidi_full_screen_floor", "full-screen floor");
    if (window == nullptr) return 1;
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::fprintf(stderr, "rizidi_full_screen_floor: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    draw_picture();
    Uint64 next = SDL_GetTicks64();
    while (!floor_stop_requested()) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface == nullptr) break;
        if (!scale_into(surface)) {
            std::fprintf(stderr, "rizidi_full_screen_floor: the window's surface is not of 32-bit pixels\n");
            break;
        }
        SDL_UpdateWindowSurface(window);
        floor_wait_for_next(next);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
