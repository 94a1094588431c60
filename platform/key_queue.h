#pragma once

#include <cstdint>

#include "game/pass_input.h"

// A request to close the window is typed as a key of its own, which the game
// drops like any key but Escape.
constexpr std::uint8_t kKeyCloseRequest = 'k';

// The keys typed but not yet taken, oldest first. It holds 15 and, when full,
// drops the oldest to make room for the newest.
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
