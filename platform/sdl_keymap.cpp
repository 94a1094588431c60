#include "platform/sdl_keymap.h"

namespace {

struct ExtendedKey {
    SDL_Scancode scancode;
    std::uint8_t code;
};

// The extended codes are the keys' PC scan codes, but for F11 and F12, which
// the BIOS gives codes of their own.
constexpr ExtendedKey kExtendedKeys[] = {
    {SDL_SCANCODE_UP, 0x48},     {SDL_SCANCODE_DOWN, 0x50},     {SDL_SCANCODE_LEFT, 0x4B},
    {SDL_SCANCODE_RIGHT, 0x4D},  {SDL_SCANCODE_HOME, 0x47},     {SDL_SCANCODE_END, 0x4F},
    {SDL_SCANCODE_PAGEUP, 0x49}, {SDL_SCANCODE_PAGEDOWN, 0x51}, {SDL_SCANCODE_INSERT, 0x52},
    {SDL_SCANCODE_DELETE, 0x53}, {SDL_SCANCODE_F1, 0x3B},       {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},     {SDL_SCANCODE_F4, 0x3E},       {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},     {SDL_SCANCODE_F7, 0x41},       {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},     {SDL_SCANCODE_F10, 0x44},      {SDL_SCANCODE_F11, 0x85},
    {SDL_SCANCODE_F12, 0x86},
};

// The keypad while NumLock is off: the cursor and editing keys of the same
// codes, and 5 its own.
constexpr ExtendedKey kKeypadKeys[] = {
    {SDL_SCANCODE_KP_7, 0x47}, {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49},      {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D}, {SDL_SCANCODE_KP_1, 0x4F},      {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51}, {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53},
};

template <std::size_t count>
bool find_extended(const ExtendedKey (&table)[count], SDL_Scancode scancode, KeyText& key) {
    for (const ExtendedKey& entry : table) {
        if (entry.scancode == scancode) {
            key = key_extended(entry.code);
            return true;
        }
    }
    return false;
}

}  // namespace

KeyText pc_key_press(SDL_Scancode scancode, SDL_Keymod modifiers) {
    switch (scancode) {
        case SDL_SCANCODE_ESCAPE: return key_character(kKeyEscape);
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return key_character('\r');
        case SDL_SCANCODE_BACKSPACE: return key_character('\b');
        case SDL_SCANCODE_TAB: return key_character('\t');
        default: break;
    }
    KeyText key = kNoKey;
    if (find_extended(kExtendedKeys, scancode, key)) return key;
    if ((modifiers & KMOD_NUM) == 0 && find_extended(kKeypadKeys, scancode, key)) return key;
    // SDL sends no text while Ctrl is held; a PC keyboard gives Ctrl+A to Ctrl+Z as 1 to 26.
    if ((modifiers & KMOD_CTRL) != 0 && scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return key_character(static_cast<std::uint8_t>(scancode - SDL_SCANCODE_A + 1));
    }
    return kNoKey;
}
