/*
 * Keeps which keys are down and queues what is typed. A key press marks its SDL scan code as held
 * and queues only what pc_key_press gives for it, while printable characters come through SDL's
 * text events. The held PC scan codes are worked out afresh from the SDL ones at each request.
 */
#include "platform/sdl_input.h"

#include <cstring>

#include "platform/sdl_keymap.h"

namespace {

void set_held(SdlKeyboard& keyboard, SDL_Scancode scancode, bool held) {
    if (scancode >= 0 && scancode < SDL_NUM_SCANCODES) keyboard.held[scancode] = held;
}

// Printable characters arrive as text; one byte each, and only those of the
// 7-bit set, which code page 437 shares.
void queue_text(const char* text, void (*queue_key)(KeyText)) {
    for (const char* c = text; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        // SDL's text is UTF-8, so an e with an acute accent comes as 0xC3 0xA9: both bytes are
        // above 126 and nothing is queued.
        if (byte >= 32 && byte < 127) queue_key(key_character(byte));
    }
}

}  // namespace

bool sdl_keyboard_take_event(SdlKeyboard& keyboard, const SDL_Event& event, void (*queue_key)(KeyText)) {
    switch (event.type) {
        case SDL_KEYDOWN: {
            const SDL_Scancode scancode = event.key.keysym.scancode;
            set_held(keyboard, scancode, true);
            const KeyText key = pc_key_press(scancode, static_cast<SDL_Keymod>(event.key.keysym.mod));
            // A plain letter gives an empty key here and is queued from its text event instead, so
            // it is not typed twice.
            if (key.length > 0) queue_key(key);
            return true;
        }
        case SDL_KEYUP: set_held(keyboard, event.key.keysym.scancode, false); return true;
        case SDL_TEXTINPUT: queue_text(event.text.text, queue_key); return true;
        case SDL_WINDOWEVENT:
            if (event.window.event != SDL_WINDOWEVENT_FOCUS_GAINED &&
                event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) {
                return false;
            }
            // The releases of keys held across a change of focus may never come.
            sdl_keyboard_release_all(keyboard);
            return true;
        default: return false;
    }
}

void sdl_keyboard_release_all(SdlKeyboard& keyboard) { std::memset(keyboard.held, 0, sizeof keyboard.held); }

void sdl_keyboard_pc_keys_down(const SdlKeyboard& keyboard, bool (&down)[kPcScanCodes]) {
    std::memset(down, 0, sizeof down);
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        if (!keyboard.held[scancode]) continue;
        const int pc = pc_scan_code(static_cast<SDL_Scancode>(scancode));
        // Codes are only set in this loop: where two keys share one, the key that is up must not
        // clear it for the other.
        if (pc > 0 && pc < kPcScanCodes) down[pc] = true;
    }
}
