/*
 * Checks the queue of typed keys by itself, then through the main loop that takes keys from it.
 * The queue tests push and pop directly, comparing order, emptiness and what is lost when full;
 * the loop tests push into the loop's own queue and look for the pass that Escape ends. The tests
 * share one queue and one loop, so each test using them clears or starts them first.
 */
#include "platform/key_queue.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/main_loop.h"

namespace {

KeyQueue queue;
MainLoop loop;

// The pass at which the loop ends, within the first passes, or 0.
int pass_of_escape(int passes) {
    // Passes count from 1, which leaves 0 free to mean that the loop outlasted all of them.
    for (int pass = 1; pass <= passes; ++pass) {
        if (main_loop_pass(loop, 0) == AfterPass::end_game) return pass;
    }
    return 0;
}

std::string text_of(const KeyText& key) { return std::string(reinterpret_cast<const char*>(key.bytes), key.length); }

}  // namespace

TEST(KeyQueue, EmptyQueueGivesTheEmptyKey) {
    key_queue_clear(queue);
    EXPECT_EQ(key_queue_pop(queue).length, 0);
    key_queue_push(queue, key_character('a'));
    EXPECT_EQ(text_of(key_queue_pop(queue)), "a");
    EXPECT_EQ(key_queue_pop(queue).length, 0);
}

TEST(KeyQueue, KeysComeOutOldestFirstAcrossTheRingsEnd) {
    key_queue_clear(queue);
    // Totals pushed and popped: their difference is the number queued, and each modulo 26 gives a
    // letter.
    int next_in = 0, next_out = 0;
    // Pushing three and taking two at a time walks the ring many times round.
    for (int round = 0; round < 40; ++round) {
        // The queue grows by one key a round until round 12 ends with 13 held; from then on this
        // guard lets in only two. Without it the oldest key would be dropped and the letters would
        // no longer match.
        for (int i = 0; i < 3 && next_in - next_out < kKeyQueueCapacity; ++i) {
            key_queue_push(queue, key_character(static_cast<std::uint8_t>('A' + next_in++ % 26)));
        }
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(text_of(key_queue_pop(queue)), std::string(1, static_cast<char>('A' + next_out++ % 26)))
                << "round " << round;
        }
    }
    while (next_out < next_in) {
        ASSERT_EQ(text_of(key_queue_pop(queue)), std::string(1, static_cast<char>('A' + next_out++ % 26)));
    }
    EXPECT_EQ(key_queue_pop(queue).length, 0);
}

TEST(KeyQueue, FullQueueDropsTheOldest) {
    struct Case {
        int already_taken;  // keys pushed and taken first, so the ring starts part way round
        int burst;
    };
    const Case cases[] = {{0, 15}, {0, 16}, {0, 17}, {7, 16}, {14, 40}};
    for (const Case& c : cases) {
        key_queue_clear(queue);
        for (int i = 0; i < c.already_taken; ++i) {
            key_queue_push(queue, key_character('x'));
            key_queue_pop(queue);
        }
        for (int i = 1; i <= c.burst; ++i) key_queue_push(queue, key_extended(static_cast<std::uint8_t>(i)));
        // The last 15 of the burst are kept.
        const int first_kept = c.burst > kKeyQueueCapacity ? c.burst - kKeyQueueCapacity + 1 : 1;
        // A burst of 17 loses keys 1 and 2, so reading starts at 17 - 15 + 1 = 3; a burst of 15
        // loses none and starts at 1.
        for (int i = first_kept; i <= c.burst; ++i) {
            const KeyText key = key_queue_pop(queue);
            ASSERT_EQ(key.length, 2) << "burst " << c.burst;
            ASSERT_EQ(key.bytes[0], kKeyExtended);
            ASSERT_EQ(key.bytes[1], i) << "burst " << c.burst << " after " << c.already_taken;
        }
        EXPECT_EQ(key_queue_pop(queue).length, 0) << "burst " << c.burst;
    }
}

TEST(KeyText, OnlyTheSingleCharacter27IsEscape) {
    EXPECT_TRUE(key_is_escape(key_character(27)));
    EXPECT_FALSE(key_is_escape(key_extended(27)));
    EXPECT_FALSE(key_is_escape(key_extended(kKeyCloseRequest)));
    EXPECT_FALSE(key_is_escape(key_character('k')));
    // The first byte is Escape's but the length says there is no key, so the length must count
    // too.
    EXPECT_FALSE(key_is_escape(KeyText{0, {27, 0}}));
}

// The loop takes one key per pass and leaves on Escape only.
TEST(GameLoopKeys, EachPassTakesOneKeyAndOnlyEscapeEndsTheLoop) {
    struct Case {
        const char* what;
        KeyText typed[20];
        int typed_count;
        int passes_until_escape;  // 0: the loop does not end within 20 passes
    };
    const KeyText escape = key_character(kKeyEscape);
    const KeyText a = key_character('a');
    const KeyText close = key_extended(kKeyCloseRequest);
    const KeyText up = key_extended('H');
    const Case cases[] = {
        {"nothing typed", {}, 0, 0},
        {"Escape alone", {escape}, 1, 1},
        {"Escape behind three keys", {a, close, up, escape}, 4, 4},
        {"keys only, the close request among them", {a, close, up, key_extended(27)}, 4, 0},
        {"Escape at the front of a 15-key burst", {escape, a, a, a, a, a, a, a, a, a, a, a, a, a, a}, 15, 1},
        {"Escape second of 16: the oldest is dropped", {a, escape, a, a, a, a, a, a, a, a, a, a, a, a, a, a}, 16, 1},
        {"Escape pushed out by 15 later keys", {escape, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a}, 16, 0},
        {"Escape last of 20", {a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, escape}, 20, 15},
    };
    for (const Case& c : cases) {
        // Starting empties the loop's queue, so the keys have to be pushed after it.
        ASSERT_EQ(main_loop_start(loop), 0);
        // In the last case the first 5 of 20 keys are lost, leaving 14 letters ahead of Escape,
        // which is therefore taken on pass 15.
        for (int i = 0; i < c.typed_count; ++i) key_queue_push(loop.keys, c.typed[i]);
        EXPECT_EQ(pass_of_escape(20), c.passes_until_escape) << c.what;
    }
}

TEST(GameLoopKeys, EscapeDuringTheWarmUpEndsBeforeAnyFrame) {
    ASSERT_EQ(main_loop_start(loop), 0);
    // These are 3998 passes, so Escape is taken on pass 3999, the last one before frames are
    // drawn.
    for (int pass = 1; pass < 3999; ++pass) ASSERT_EQ(main_loop_pass(loop, 0), AfterPass::next_pass);
    key_queue_push(loop.keys, key_character(kKeyEscape));
    EXPECT_EQ(main_loop_pass(loop, 0), AfterPass::end_game);
    // Equals the number of passes run, the ending one included.
    EXPECT_EQ(loop.world.car_count, 3999);
    EXPECT_EQ(loop.frames_drawn, 0);
}
