#include "platform/keyboard_source.h"

#include "platform/input_seam.h"
#include "platform/sdl_keymap.h"

namespace {

// Printable characters arrive as text; one byte each, and only those of the
// 7-bit set, which code page 437 shares.
void type_text(const char* text, KeyQueue& keys) {
    for (const char* c = text; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte >= 32 && byte < 127) key_queue_push(keys, key_character(byte));
    }
}

struct DirectionKey {
    SDL_Scancode scancode;
    unsigned direction;
};

constexpr DirectionKey kDirectionKeys[] = {
    {SDL_SCANCODE_UP, kHeldUp},       {SDL_SCANCODE_KP_8, kHeldUp},    {SDL_SCANCODE_DOWN, kHeldDown},
    {SDL_SCANCODE_KP_2, kHeldDown},   {SDL_SCANCODE_LEFT, kHeldLeft},  {SDL_SCANCODE_KP_4, kHeldLeft},
    {SDL_SCANCODE_RIGHT, kHeldRight}, {SDL_SCANCODE_KP_6, kHeldRight},
};

}  // namespace

bool keyboard_take_event(const SDL_Event& event, KeyQueue& keys) {
    switch (event.type) {
        case SDL_KEYDOWN: {
            const KeyText key = pc_key_press(event.key.keysym.scancode, static_cast<SDL_Keymod>(event.key.keysym.mod));
            if (key.length > 0) key_queue_push(keys, key);
            return true;
        }
        case SDL_TEXTINPUT: type_text(event.text.text, keys); return true;
        case SDL_WINDOWEVENT:
            // Where the focus follows the pointer, SDL never holds the keyboard
            // focus and reports no change of it: the keys go elsewhere, their
            // releases too, once the pointer leaves.
            if (event.window.event == SDL_WINDOWEVENT_LEAVE && SDL_GetKeyboardFocus() == nullptr) SDL_ResetKeyboard();
            if (event.window.event != SDL_WINDOWEVENT_CLOSE) return false;
            // Only Escape ends the game: a close request is a key like any other.
            key_queue_push(keys, key_extended(kKeyCloseRequest));
            return true;
        default: return false;
    }
}

unsigned keyboard_held() {
    int count = 0;
    const Uint8* held = SDL_GetKeyboardState(&count);
    unsigned directions = 0;
    for (const DirectionKey& key : kDirectionKeys) {
        if (key.scancode < count && held[key.scancode] != 0) directions |= key.direction;
    }
    return directions;
}

namespace {

void take_keys(const SDL_Event& event, KeyQueue& keys) { keyboard_take_event(event, keys); }

unsigned keys_held(ScreenPoint /*dot*/) { return keyboard_held(); }

}  // namespace

// SDL's video, which the display starts, brings the keyboard with it.
extern const InputSource kKeyboardInput = {nullptr, take_keys, keys_held, nullptr};
