/*
 * Keeps keys in a ring: a push writes count places past first, a pop takes the one at first, and
 * both wrap round.
 */
#include "platform/key_queue.h"

void key_queue_clear(KeyQueue& queue) {
    queue.first = 0;
    queue.count = 0;
}

void key_queue_push(KeyQueue& queue, KeyText key) {
    if (queue.count == kKeyQueueCapacity) {
        queue.first = (queue.first + 1) % kKeyQueueCapacity;
        --queue.count;
    }
    // With first 14 and count 3, the key goes into slot 17 % 15 = 2.
    queue.keys[(queue.first + queue.count) % kKeyQueueCapacity] = key;
    ++queue.count;
}

KeyText key_queue_pop(KeyQueue& queue) {
    if (queue.count == 0) return kNoKey;
    const KeyText key = queue.keys[queue.first];
    queue.first = (queue.first + 1) % kKeyQueueCapacity;
    --queue.count;
    return key;
}
