/*
 * Checks three pieces of the SDL platform layer without opening a window: events turned into typed
 * keys, a frame copied into a surface, and the keys that switch to full screen. Hand-built events
 * go through sdl_input_take_event into a fresh KeyQueue, which is drained and compared with the
 * expected bytes. Copied frames are read back pixel by pixel from surfaces of several formats and
 * sizes.
 */
#include "platform/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display_sdl.h"
#include "platform/sdl_window.h"

namespace {

SDL_Event key_down(SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = modifiers;
    return event;
}

// SDL_strlcpy cuts text too long for the event's array and still ends it with a zero.
SDL_Event text_typed(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    return event;
}

SDL_Event window_event(SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

SDL_Event of_type(SDL_EventType type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

// Gives the event a queue of its own, then pops until a key of length 0 marks the end. Bytes are
// taken by length, so each string is one key, of one byte or more. The answer of
// sdl_input_take_event comes back through taken.
std::vector<std::string> typed_by(const SDL_Event& event, bool& taken) {
    KeyQueue keys{};
    taken = sdl_input_take_event(event, keys);
    std::vector<std::string> typed;
    for (KeyText key = key_queue_pop(keys); key.length > 0; key = key_queue_pop(keys)) {
        typed.emplace_back(reinterpret_cast<const char*>(key.bytes), key.length);
    }
    return typed;
}

// Up, for example, is 255 followed by 'H', held in one string because the queue hands both bytes
// out as one key.
std::string extended(char code) { return std::string("\xFF") + code; }

// SDL sets repeat to a non-zero value on the events it sends while a key stays down.
SDL_KeyboardEvent key_pressed(SDL_Scancode scancode, Uint16 modifiers, Uint8 repeat) {
    SDL_KeyboardEvent key = key_down(scancode, modifiers).key;
    key.repeat = repeat;
    return key;
}

}  // namespace

// What each event types into the queue, as the game's keys: characters for
// text and for Escape, Enter, Backspace and Tab; 255 and a code for the keys
// without a character; a close request as a key of its own; nothing for the
// rest, which the display takes.
TEST(SdlInput, EachEventTypesItsKeys) {
    struct Case {
        const char* what;
        SDL_Event event;
        bool taken;
        // Empty with taken true means the event was used up without typing anything.
        std::vector<std::string> typed;
    };
    // A key that also produces text must type nothing on key down, or its character would arrive
    // twice, since SDL sends the text as a separate event. So the keypad's 8 types here only with
    // NumLock off. Ctrl with a letter types the letter's place in the alphabet, 1 for A and 26 for
    // Z. The close request's 'k' and Left's 'K' differ only in case.
    const Case cases[] = {
        {"Escape", key_down(SDL_SCANCODE_ESCAPE), true, {"\x1b"}},
        {"Enter", key_down(SDL_SCANCODE_RETURN), true, {"\r"}},
        {"the keypad's Enter", key_down(SDL_SCANCODE_KP_ENTER), true, {"\r"}},
        {"Backspace", key_down(SDL_SCANCODE_BACKSPACE), true, {"\b"}},
        {"Tab", key_down(SDL_SCANCODE_TAB), true, {"\t"}},
        {"Up", key_down(SDL_SCANCODE_UP), true, {extended('H')}},
        {"Down", key_down(SDL_SCANCODE_DOWN), true, {extended('P')}},
        {"Left", key_down(SDL_SCANCODE_LEFT), true, {extended('K')}},
        {"Right", key_down(SDL_SCANCODE_RIGHT), true, {extended('M')}},
        {"Home", key_down(SDL_SCANCODE_HOME), true, {extended('G')}},
        {"Delete", key_down(SDL_SCANCODE_DELETE), true, {extended('S')}},
        {"F1", key_down(SDL_SCANCODE_F1), true, {extended(';')}},
        {"F10", key_down(SDL_SCANCODE_F10), true, {extended('D')}},
        {"F11", key_down(SDL_SCANCODE_F11), true, {extended('\x85')}},
        {"F12", key_down(SDL_SCANCODE_F12), true, {extended('\x86')}},
        {"the keypad's 8, NumLock off", key_down(SDL_SCANCODE_KP_8), true, {extended('H')}},
        {"the keypad's 5, NumLock off", key_down(SDL_SCANCODE_KP_5), true, {extended('L')}},
        {"the keypad's 8, NumLock on: its text types it", key_down(SDL_SCANCODE_KP_8, KMOD_NUM), true, {}},
        {"a letter: its text types it", key_down(SDL_SCANCODE_A), true, {}},
        {"Ctrl+A", key_down(SDL_SCANCODE_A, KMOD_LCTRL), true, {"\x01"}},
        {"Ctrl+Z", key_down(SDL_SCANCODE_Z, KMOD_RCTRL), true, {"\x1a"}},
        {"Shift alone", key_down(SDL_SCANCODE_LSHIFT), true, {}},
        {"text", text_typed("ab8"), true, {"a", "b", "8"}},
        {"text beyond the 7-bit set", text_typed("\xC3\xA9"), true, {}},
        {"a close request", window_event(SDL_WINDOWEVENT_CLOSE), true, {extended('k')}},
        {"a key released", of_type(SDL_KEYUP), false, {}},
        {"the focus lost", window_event(SDL_WINDOWEVENT_FOCUS_LOST), false, {}},
        {"the window exposed", window_event(SDL_WINDOWEVENT_EXPOSED), false, {}},
        {"a quit", of_type(SDL_QUIT), false, {}},
        {"the mouse", of_type(SDL_MOUSEMOTION), false, {}},
    };
    for (const Case& c : cases) {
        bool taken = false;
        EXPECT_EQ(typed_by(c.event, taken), c.typed) << c.what;
        EXPECT_EQ(taken, c.taken) << c.what;
    }
}

// The frame goes into a window's surface pixel for pixel in the surface's
// own format, at its top-left corner, as much of it as fits.
TEST(SdlCopyFrame, EachPixelInTheSurfacesFormat) {
    static Frame frame;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            // Neighbouring pixels and rows get different opaque colours, so a shifted row or
            // swapped channels show up. Pixel (1, 0) is 7919, or 0x1EEF: red 0, green 30, blue
            // 239.
            frame.pixels[y][x] = 0xFF000000u | static_cast<std::uint32_t>(x * 7919 + y * 104729) % 0x1000000u;
        }
    }
    struct Case {
        const char* what;
        Uint32 format;
        int width, height;
    };
    // A surface larger than the frame needs eight bits a channel here, because the border is
    // compared with exactly 1, 2, 3; RGB565 would round that fill to 0, 0, 0.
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
                // Takes just this pixel's bytes, 2 for RGB565 and 4 for the other formats; the
                // rest of value stays zero.
                SDL_memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
                Uint8 r = 0, g = 0, b = 0;
                SDL_GetRGB(value, surface->format, &r, &g, &b);
                Uint8 want_r = 1, want_g = 2, want_b = 3;  // beyond the frame, the surface as it was
                if (x < kScreenWidth && y < kScreenHeight) {
                    const std::uint32_t pixel = frame.pixels[y][x];
                    // The expected colour makes the same trip into the format and back, so the
                    // loss in RGB565 is not counted as an error: green 30 returns as 28 on both
                    // sides.
                    SDL_GetRGB(SDL_MapRGB(surface->format, pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF),
                               surface->format, &want_r, &want_g, &want_b);
                }
                // Only a wrong pixel reaches the increment, and no more than three are reported
                // per surface, so a broken copy doesn't flood the output.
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
    // The NumLock cases show that other modifier bits must not get in the way, so Alt has to be
    // tested as a bit and not by comparing the whole value. Either Alt key counts, but Ctrl does
    // not, nor does Alt with a letter.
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
