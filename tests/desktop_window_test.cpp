#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/display_sdl.h"
#include "platform/presenter.h"
#include "platform/sdl_window.h"

namespace {

SDL_KeyboardEvent key_pressed(SDL_Scancode scancode, Uint16 modifiers, Uint8 repeat) {
    SDL_KeyboardEvent key{};
    key.type = SDL_KEYDOWN;
    key.state = SDL_PRESSED;
    key.keysym.scancode = scancode;
    key.keysym.mod = modifiers;
    key.repeat = repeat;
    return key;
}

}  // namespace

// The frame goes into a window's surface pixel for pixel in the surface's
// own format, at its top-left corner, as much of it as fits.
TEST(SdlCopyFrame, EachPixelInTheSurfacesFormat) {
    static Frame frame;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            frame.pixels[y][x] = 0xFF000000u | static_cast<std::uint32_t>(x * 7919 + y * 104729) % 0x1000000u;
        }
    }
    struct Case {
        const char* what;
        Uint32 format;
        int width, height;
    };
    const Case cases[] = {
        {"ARGB8888", SDL_PIXELFORMAT_ARGB8888, 800, 600}, {"RGB888", SDL_PIXELFORMAT_RGB888, 800, 600},
        {"BGR888", SDL_PIXELFORMAT_BGR888, 800, 600},     {"RGB565", SDL_PIXELFORMAT_RGB565, 800, 600},
        {"smaller", SDL_PIXELFORMAT_ARGB8888, 640, 480},  {"larger", SDL_PIXELFORMAT_RGB888, 900, 700},
    };
    for (const Case& c : cases) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, c.format);
        ASSERT_NE(surface, nullptr) << c.what << ": " << SDL_GetError();
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 1, 2, 3));
        sdl_copy_frame(frame, surface);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const auto* row = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch;
                Uint32 value = 0;
                SDL_memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
                Uint8 r = 0, g = 0, b = 0;
                SDL_GetRGB(value, surface->format, &r, &g, &b);
                Uint8 want_r = 1, want_g = 2, want_b = 3;  // beyond the frame, the surface as it was
                if (x < kScreenWidth && y < kScreenHeight) {
                    const std::uint32_t pixel = frame.pixels[y][x];
                    SDL_GetRGB(SDL_MapRGB(surface->format, pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF),
                               surface->format, &want_r, &want_g, &want_b);
                }
                if ((r != want_r || g != want_g || b != want_b) && ++wrong <= 3) {
                    ADD_FAILURE() << c.what << ": pixel (" << x << ", " << y << ") is " << int{r} << "," << int{g}
                                  << "," << int{b} << ", not " << int{want_r} << "," << int{want_g} << ","
                                  << int{want_b};
                }
            }
        }
        SDL_FreeSurface(surface);
    }
}

// The keys that switch the desktop window to full screen and back, which the
// game still takes as keys typed.
TEST(FullScreenSwitch, F11OrAltWithEitherEnter) {
    struct Case {
        SDL_Scancode scancode;
        Uint16 modifiers;
        Uint8 repeat;
        bool switches;
    };
    const Case cases[] = {
        {SDL_SCANCODE_F11, KMOD_NONE, 0, true},
        {SDL_SCANCODE_F11, KMOD_NUM, 0, true},
        {SDL_SCANCODE_RETURN, KMOD_LALT, 0, true},
        {SDL_SCANCODE_RETURN, KMOD_RALT, 0, true},
        {SDL_SCANCODE_KP_ENTER, KMOD_LALT, 0, true},
        {SDL_SCANCODE_KP_ENTER, KMOD_RALT | KMOD_NUM, 0, true},
        {SDL_SCANCODE_RETURN, KMOD_NONE, 0, false},
        {SDL_SCANCODE_KP_ENTER, KMOD_LCTRL, 0, false},
        {SDL_SCANCODE_A, KMOD_LALT, 0, false},
        {SDL_SCANCODE_F10, KMOD_NONE, 0, false},
        {SDL_SCANCODE_F12, KMOD_NONE, 0, false},
        // A key held switches once, not again at each repeat.
        {SDL_SCANCODE_F11, KMOD_NONE, 1, false},
        {SDL_SCANCODE_RETURN, KMOD_LALT, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sdl_is_full_screen_switch(key_pressed(c.scancode, c.modifiers, c.repeat)), c.switches)
            << SDL_GetScancodeName(c.scancode) << " with modifiers " << c.modifiers << ", repeat " << int{c.repeat};
    }
}

// The presentation each surface gets: straight into a surface laid out as a
// frame (800 x 600 words of 0x??RRGGBB, rows unpadded), in the window or in
// full screen on a screen of that size; scaled into one the scaler writes
// (words with the colour in the low 24 bits, either way round), in full
// screen or at the size the game made the window; else copied to the
// top-left, as into a window another program resized or a surface of
// another pixel format.
TEST(Presenter, PresentationForEachSurface) {
    struct Case {
        const char* what;
        Uint32 format;
        int width, height, pitch;  // pitch 0: SDL's own
        bool full_screen;
        int made_width, made_height;
        Presentation expected;
    };
    const Case cases[] = {
        {"the window, ARGB8888", SDL_PIXELFORMAT_ARGB8888, 800, 600, 0, false, 800, 600, Presentation::straight},
        {"the window, RGB888", SDL_PIXELFORMAT_RGB888, 800, 600, 0, false, 800, 600, Presentation::straight},
        {"full screen at 800 x 600", SDL_PIXELFORMAT_RGB888, 800, 600, 0, true, 800, 600, Presentation::straight},
        {"the window, BGR888", SDL_PIXELFORMAT_BGR888, 800, 600, 0, false, 800, 600, Presentation::scaled},
        {"the window, rows padded", SDL_PIXELFORMAT_ARGB8888, 800, 600, 3300, false, 800, 600, Presentation::scaled},
        {"full screen at 1920 x 1080", SDL_PIXELFORMAT_RGB888, 1920, 1080, 0, true, 800, 600, Presentation::scaled},
        {"full screen at 3840 x 2160, BGR888", SDL_PIXELFORMAT_BGR888, 3840, 2160, 0, true, 800, 600,
         Presentation::scaled},
        {"full screen at 1920 x 1080, ABGR8888", SDL_PIXELFORMAT_ABGR8888, 1920, 1080, 0, true, 800, 600,
         Presentation::scaled},
        {"the window made 1200 x 900 at 150 %", SDL_PIXELFORMAT_ARGB8888, 1200, 900, 0, false, 1200, 900,
         Presentation::scaled},
        {"resized by another program to 1000 x 700", SDL_PIXELFORMAT_RGB888, 1000, 700, 0, false, 800, 600,
         Presentation::top_left},
        {"made 1200 x 900, resized to 800 x 600", SDL_PIXELFORMAT_RGB888, 800, 600, 3300, false, 1200, 900,
         Presentation::top_left},
        {"the window, RGB565", SDL_PIXELFORMAT_RGB565, 800, 600, 0, false, 800, 600, Presentation::top_left},
        {"full screen, RGB565", SDL_PIXELFORMAT_RGB565, 1920, 1080, 0, true, 800, 600, Presentation::top_left},
    };
    for (const Case& c : cases) {
        SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, c.format);
        ASSERT_NE(made, nullptr) << c.what << ": " << SDL_GetError();
        SDL_Surface* surface = made;
        if (c.pitch != 0) {
            static std::uint32_t padded[3300 / 4 * 600];
            surface = SDL_CreateRGBSurfaceWithFormatFrom(padded, c.width, c.height, 32, c.pitch, c.format);
            ASSERT_NE(surface, nullptr) << c.what << ": " << SDL_GetError();
        }
        EXPECT_EQ(presentation_for(surface, c.full_screen, c.made_width, c.made_height), c.expected) << c.what;
        if (surface != made) SDL_FreeSurface(surface);
        SDL_FreeSurface(made);
    }
    EXPECT_EQ(presentation_for(nullptr, true, 800, 600), Presentation::top_left) << "no surface";
}
