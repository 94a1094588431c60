#include "platform/presenter.h"

#include <new>

#include "platform/sdl_window.h"

namespace {

// Scaled frames are sent whole now and then all the same: a window manager
// may resize a window again after the size SDL reported (under Wine, the X
// window behind the Windows one, after the switch to full screen), leaving
// blank what it uncovered, without a word to SDL. About once a second.
constexpr int kFramesBetweenWholeSends = 100;

// Whether the game can draw straight into the surface: its pixels laid out
// as a frame (32-bit pixels with the colour in the low 24 bits, rows without
// padding, 800 x 600), usable without locking. SDL leaves those pixels alone
// but in SDL_UpdateWindowSurface, and the surface stays where it is until
// the window's size changes.
bool surface_is_frame(const SDL_Surface* surface) {
    if (surface == nullptr || SDL_MUSTLOCK(surface) || surface->pitch != kScreenWidth * 4) return false;
    if (surface->w != kScreenWidth || surface->h != kScreenHeight) return false;
    const Uint32 format = surface->format->format;
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

bool red_first_format(Uint32 format) { return format == SDL_PIXELFORMAT_BGR888 || format == SDL_PIXELFORMAT_ABGR8888; }

// Whether the scaler can write the surface's pixels: 32-bit words, the
// colour in the low 24 bits, red and blue either way round.
bool surface_takes_scaled(const SDL_Surface* surface) {
    if (surface == nullptr || SDL_MUSTLOCK(surface) || surface->pitch % 4 != 0) return false;
    const Uint32 format = surface->format->format;
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888 || red_first_format(format);
}

}  // namespace

Presentation presentation_for(const SDL_Surface* surface, bool full_screen, int width, int height) {
    if (surface_is_frame(surface)) return Presentation::straight;
    if (!surface_takes_scaled(surface)) return Presentation::top_left;
    // A window another program made of another size (a tiling compositor, a
    // resizing tool) shows the frame at its top-left, a device pixel a
    // picture pixel, as it always has.
    if (full_screen || (surface->w == width && surface->h == height)) return Presentation::scaled;
    return Presentation::top_left;
}

// The picture drawn into a surface that is about to go is kept in the
// presenter's own frame.
static void keep_picture(Presenter& presenter) {
    if (presenter.frame != nullptr && presenter.frame != &presenter.own_frame) {
        presenter.own_frame = *presenter.frame;
    }
}

void presenter_take_surface(Presenter& presenter, SDL_Window* window, bool full_screen, int width, int height) {
    keep_picture(presenter);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    const Presentation presentation = presentation_for(surface, full_screen, width, height);
    presenter.layout.presentation = presentation;
    SDL_GetWindowSize(window, &presenter.layout.window_width, &presenter.layout.window_height);
    presenter.layout.area_width = surface != nullptr ? surface->w : 0;
    presenter.layout.area_height = surface != nullptr ? surface->h : 0;
    presenter.frame = &presenter.own_frame;
    switch (presentation) {
        case Presentation::straight:
            presenter.frame = new (surface->pixels) Frame;
            *presenter.frame = presenter.own_frame;
            break;
        case Presentation::scaled:
            frame_scaler_target(presenter.scaler, surface->pixels, surface->pitch, surface->w, surface->h,
                                red_first_format(surface->format->format));
            break;
        case Presentation::top_left: break;
    }
}

void presenter_drop_surface(Presenter& presenter) {
    keep_picture(presenter);
    presenter.frame = &presenter.own_frame;
    presenter.layout = PictureLayout{Presentation::top_left, 0, 0, 0, 0};
}

void presenter_show(Presenter& presenter, SDL_Window* window, bool whole) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return;
    switch (presenter.layout.presentation) {
        case Presentation::straight: break;
        case Presentation::scaled: {
            ScreenRect changed[kBandCount];
            const int count = frame_scaler_show(presenter.scaler, presenter.own_frame, changed);
            if (++presenter.frames_since_whole >= kFramesBetweenWholeSends) whole = true;
            if (!whole) {
                SDL_Rect rects[kBandCount];
                for (int i = 0; i < count; ++i) {
                    rects[i] = {changed[i].x, changed[i].y, changed[i].width, changed[i].height};
                }
                if (count > 0) SDL_UpdateWindowSurfaceRects(window, rects, count);
                return;
            }
            presenter.frames_since_whole = 0;
            break;
        }
        case Presentation::top_left: sdl_copy_frame(presenter.own_frame, surface); break;
    }
    SDL_UpdateWindowSurface(window);
}
