#pragma once

#include <cstdint>

// One key as the game takes it: empty (nothing waiting), one character, or two
// bytes, 255 and a code, for a key without a character (the arrows give 255
// with 'H', 'P', 'K' or 'M'; a close request gives 255 with 'k').
struct KeyText {
    std::uint8_t length;
    std::uint8_t bytes[2];
};

constexpr std::uint8_t kKeyEscape = 27;
constexpr std::uint8_t kKeyExtended = 255;
constexpr std::uint8_t kKeyCloseRequest = 'k';

constexpr KeyText key_character(std::uint8_t c) { return KeyText{1, {c, 0}}; }
constexpr KeyText key_extended(std::uint8_t code) { return KeyText{2, {kKeyExtended, code}}; }
constexpr bool key_is_escape(const KeyText& key) { return key.length == 1 && key.bytes[0] == kKeyEscape; }

// The keys typed but not yet taken, oldest first. It holds 15 and, when full,
// drops the oldest to make room for the newest. Not thread-safe by itself.
constexpr int kKeyQueueCapacity = 15;

struct KeyQueue {
    KeyText keys[kKeyQueueCapacity];
    int first;
    int count;
};

void key_queue_clear(KeyQueue& queue);
void key_queue_push(KeyQueue& queue, KeyText key);
// The oldest key, removed; the empty key when none waits.
KeyText key_queue_pop(KeyQueue& queue);
