#include "platform/sdl_window.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/x11_place.h"

SDL_Window* sdl_create_window(int width, int height, Uint32 flags, int x, int y) {
    SDL_Window* window = SDL_CreateWindow("", x, y, width, height, SDL_WINDOW_SHOWN | flags);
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

// Enough for a window manager that places the frame where the picture was
// asked to be, with or without telling its frame's size first.
constexpr int kPlaceMoves = 3;

static void ask_place(SDL_Window* window, WindowPlace& place, int x, int y) {
    place.asked_x = x;
    place.asked_y = y;
    SDL_SetWindowPosition(window, x, y);
}

// Where the picture is on the screen, and the window's size: the X server's
// word where it has one.
static bool place_now(SDL_Window* window, int& x, int& y, int& width, int& height) {
    if (x11_picture_place(window, x, y, width, height)) return true;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &width, &height);
    return false;
}

// Long enough for a window manager to place a window made anew.
constexpr Uint32 kPlacingMs = 500;

void sdl_place_made(SDL_Window* window, WindowPlace& place) {
    place.made_at = SDL_GetTicks();
    SDL_GetWindowPosition(window, &place.made_x, &place.made_y);
    SDL_GetWindowSize(window, &place.width, &place.height);
    place.asked_x = place.made_x;
    place.asked_y = place.made_y;
    place.moves_left = 0;
    place.restoring = false;
}

void sdl_place_centred(SDL_Window* window, WindowPlace& place) {
    sdl_place_made(window, place);
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &bounds) != 0) return;
    int top = 0;
    if (SDL_GetWindowBordersSize(window, &top, nullptr, nullptr, nullptr) != 0) top = 0;
    place.x = bounds.x + (bounds.w - place.width) / 2;
    place.y = std::max(bounds.y + (bounds.h - place.height) / 2, bounds.y + top);
    place.moves_left = kPlaceMoves;
    // SDL made the window there: what the window manager does with it comes as a move.
    if (place.made_x != place.x || place.made_y != place.y) ask_place(window, place, place.x, place.y);
}

static void measure_shift(SDL_Window* window, WindowPlace& place) {
    int x = 0, y = 0, width = 0, height = 0;
    place_now(window, x, y, width, height);
    place.shift_x = x - place.made_x;
    place.shift_y = y - place.made_y;
    place.shift_known = true;
}

void sdl_place_settle(SDL_Window* window, WindowPlace& place) {
    if (!place.shift_known && SDL_GetTicks() - place.made_at >= kPlacingMs) measure_shift(window, place);
}

void sdl_place_remember(SDL_Window* window, WindowPlace& place) {
    // A window just made anew in its place may not be there yet.
    const bool placing = place.shift_known && SDL_GetTicks() - place.made_at < kPlacingMs;
    if (!place.shift_known) measure_shift(window, place);
    int width = 0, height = 0;
    if (!placing) place_now(window, place.x, place.y, width, height);
    place.moves_left = 0;
    place.restoring = false;
}

void sdl_place_restore(SDL_Window* window, WindowPlace& place) {
    place.moves_left = kPlaceMoves;
    place.restoring = true;
    ask_place(window, place, place.x, place.y);
}

bool sdl_place_check(SDL_Window* window, WindowPlace& place) {
    if (place.moves_left <= 0) return false;
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) return false;
    int x = 0, y = 0, width = 0, height = 0;
    const bool from_server = place_now(window, x, y, width, height);
    // Not yet back from full screen, as the window manager has it.
    if (width != place.width || height != place.height) return false;
    if (x == place.x && y == place.y) {
        place.moves_left = 0;
        place.restoring = false;
        return false;
    }
    // SDL asks for the picture's place, its frame around it, once the window
    // manager has told the frame's size: the wanted place itself first, then
    // with the difference made up where the window manager still misses it.
    const bool first = place.moves_left == kPlaceMoves;
    --place.moves_left;
    if (first) {
        ask_place(window, place, place.x, place.y);
    } else {
        ask_place(window, place, place.asked_x + place.x - x, place.asked_y + place.y - y);
    }
    // SDL has given the window manager a moment to make the move: a window
    // back from full screen that has not moved at all will not be moved.
    int now_x = x, now_y = y;
    if (!from_server || !place.restoring || !place_now(window, now_x, now_y, width, height)) return false;
    if (now_x != x || now_y != y) return false;
    place.moves_left = 0;
    place.restoring = false;
    return true;
}

void sdl_place_for_new_window(const WindowPlace& place, int& x, int& y) {
    x = place.x - place.shift_x;
    y = place.y - place.shift_y;
}

void sdl_leave_full_screen(SDL_Window* window, int width, int height, WindowPlace& place) {
    SDL_SetWindowFullscreen(window, 0);
    sdl_limit_window_size(window, width, height);
    sdl_place_restore(window, place);
}
