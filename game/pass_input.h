#pragma once

#include <cstdint>

// What one pass of the game takes in: the directions held, which move the
// player, and the one key it takes from the keys typed. Every device adds to
// it (the keyboard's arrows and keypad, and whatever else steers); the game
// knows nothing of devices.

// The directions held, as bits of one word.
constexpr unsigned kHeldUp = 1;
constexpr unsigned kHeldDown = 2;
constexpr unsigned kHeldLeft = 4;
constexpr unsigned kHeldRight = 8;

// One key as the game takes it: empty (nothing waiting), one character, or two
// bytes, 255 and a code, for a key without a character (the arrows give 255
// with 'H', 'P', 'K' or 'M'; a close request gives 255 with 'k').
struct KeyText {
    std::uint8_t length;
    std::uint8_t bytes[2];
};

constexpr std::uint8_t kKeyEscape = 27;
constexpr std::uint8_t kKeyExtended = 255;

constexpr KeyText kNoKey = KeyText{0, {0, 0}};
constexpr KeyText key_character(std::uint8_t c) { return KeyText{1, {c, 0}}; }
constexpr KeyText key_extended(std::uint8_t code) { return KeyText{2, {kKeyExtended, code}}; }
constexpr bool key_is_escape(const KeyText& key) { return key.length == 1 && key.bytes[0] == kKeyEscape; }

struct PassInput {
    unsigned held;  // the kHeld bits of the directions held
    KeyText key;    // kNoKey when none waits
};
