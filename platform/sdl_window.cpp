#include "platform/sdl_window.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

SDL_Window* sdl_create_window(int width, int height, Uint32 flags) {
    SDL_Window* window =
        SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN | flags);
    if (window == nullptr) return nullptr;
    sdl_limit_window_size(window, width, height);
    return window;
}

void sdl_limit_window_size(SDL_Window* window, int width, int height) {
    // On Wayland the compositor learns that the window keeps its size only
    // from its size limits, which SDL leaves unset there for a window the
    // user cannot resize: a tiling one would stretch it over the screen.
    SDL_SetWindowMinimumSize(window, width, height);
    SDL_SetWindowMaximumSize(window, width, height);
}

void sdl_leave_full_screen(SDL_Window* window, int width, int height) {
    SDL_SetWindowFullscreen(window, 0);
    sdl_limit_window_size(window, width, height);
    const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

// The frame's words are 0xAARRGGBB. A surface of ARGB8888 or RGB888 (the
// colour in the same low 24 bits) takes them as they are; any other format
// goes through SDL's conversion.
void sdl_copy_frame(const Frame& frame, SDL_Surface* surface) {
    const int width = std::min(surface->w, kScreenWidth);
    const int height = std::min(surface->h, kScreenHeight);
    if (width <= 0 || height <= 0) return;
    const Uint32 format = surface->format->format;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    auto* target_row = static_cast<unsigned char*>(surface->pixels);
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
        for (int y = 0; y < height; ++y, target_row += surface->pitch) {
            std::memcpy(target_row, frame.pixels[y], width * sizeof(std::uint32_t));
        }
    } else {
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, &frame.pixels[0][0],
                          kScreenWidth * static_cast<int>(sizeof(std::uint32_t)), format, surface->pixels,
                          surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void sdl_close(SDL_Window*& window, bool& sdl_started) {
    if (window != nullptr) SDL_DestroyWindow(window);
    window = nullptr;
    if (sdl_started) SDL_Quit();
    sdl_started = false;
}
