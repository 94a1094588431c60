/*
 * Checks which key presses switch to full screen and back, by handing hand-built SDL key events to
 * sdl_is_full_screen_switch and needing no window or event queue.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/display_sdl.h"

namespace {

SDL_KeyboardEvent pressed(SDL_Scancode scancode, Uint16 modifiers, Uint8 repeat = 0) {
    // Zeroed first, so the fields not set below hold no stray values.
    SDL_KeyboardEvent key{};
    key.type = SDL_KEYDOWN;
    key.state = SDL_PRESSED;
    key.repeat = repeat;
    key.keysym.scancode = scancode;
    key.keysym.mod = modifiers;
    return key;
}

}  // namespace

TEST(FullScreenSwitch, F11OrAltWithEitherEnter) {
    struct Case {
        SDL_Scancode scancode;
        Uint16 modifiers;
        Uint8 repeat;
        bool switches;
    };
    // Num Lock beside Alt or F11 must not matter, so the modifiers have to be tested by bit and
    // not for equality. Control with Enter does not count.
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
        // The repeat is widened to int for the message, as a Uint8 would print as a character.
        EXPECT_EQ(sdl_is_full_screen_switch(pressed(c.scancode, c.modifiers, c.repeat)), c.switches)
            << SDL_GetScancodeName(c.scancode) << " with modifiers " << c.modifiers << ", repeat " << int{c.repeat};
    }
}
