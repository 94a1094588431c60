#include "game/game.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

WorldState world;
WorldState frozen;
WorldState alone[2];
WorldState in_turn[2];

}  // namespace

// Passes 1 to 3999 spawn and move and go straight on to the next; pass 4000
// spawns the last car and asks for its frame, as every later pass does,
// spawning none.
TEST(GamePass, WarmUpThenAFrameEveryPass) {
    game_reset(world);
    for (int pass = 1; pass <= 3999; ++pass) {
        ASSERT_EQ(game_pass(world, PassInput{}), AfterPass::next_pass) << "pass " << pass;
        ASSERT_EQ(world.car_count, pass);
    }
    for (int pass = 4000; pass <= 4010; ++pass) {
        EXPECT_EQ(game_pass(world, PassInput{}), AfterPass::show_frame) << "pass " << pass;
        EXPECT_EQ(world.car_count, 4000);
    }
}

// The pass runs whole before its key is looked at: Escape ends the game
// after the pass's moves, and any other key is dropped.
TEST(GamePass, OnlyEscapeEndsTheGameAfterThePassHasRun) {
    struct Case {
        KeyText key;
        AfterPass after;
    };
    const Case cases[] = {
        {kNoKey, AfterPass::next_pass},
        {key_character(kKeyEscape), AfterPass::end_game},
        {key_character('a'), AfterPass::next_pass},
        {key_extended(kKeyEscape), AfterPass::next_pass},
        {key_extended('k'), AfterPass::next_pass},
    };
    for (const Case& c : cases) {
        game_reset(world);
        EXPECT_EQ(game_pass(world, PassInput{kHeldRight, c.key}), c.after) << int{c.key.bytes[0]};
        EXPECT_EQ(world.car_count, 1);
        EXPECT_EQ(world.player_x, -7) << "the player moved in the pass";
    }
}

// A run without keys is the same every time: car 1 after 4000 passes stands
// where the validated run leaves it.
TEST(GamePass, RunWithoutKeysIsTheSameEveryTime) {
    game_reset(world);
    for (int pass = 1; pass <= 4000; ++pass) game_pass(world, PassInput{});
    frozen = world;
    EXPECT_EQ(world.cars[0].x, 383);
    EXPECT_EQ(world.cars[0].y, 303);
    EXPECT_EQ(world.cars[0].dx, 0);
    EXPECT_EQ(world.cars[0].dy, -1);

    game_reset(world);
    for (int pass = 1; pass <= 4000; ++pass) game_pass(world, PassInput{});
    EXPECT_EQ(std::memcmp(world.cars, frozen.cars, sizeof world.cars), 0);
    EXPECT_TRUE(world.random.engine == frozen.random.engine);
    EXPECT_EQ(world.player_x, -9);
    EXPECT_EQ(world.camera_x, -400);
}

// All a run's state is its World state: two runs passed in turn go on
// exactly as each does alone, though their cars differ from the first
// passes on.
TEST(GamePass, TwoWorldsInTurnGoOnAsEachAlone) {
    const unsigned walks[] = {kHeldRight | kHeldDown, kHeldLeft};
    for (int which = 0; which < 2; ++which) {
        game_reset(alone[which]);
        for (int pass = 1; pass <= 4300; ++pass) game_pass(alone[which], PassInput{walks[which], kNoKey});
    }
    game_reset(in_turn[0]);
    game_reset(in_turn[1]);
    for (int pass = 1; pass <= 4300; ++pass) {
        for (int which = 0; which < 2; ++which) game_pass(in_turn[which], PassInput{walks[which], kNoKey});
    }
    for (int which = 0; which < 2; ++which) {
        EXPECT_EQ(std::memcmp(in_turn[which].cars, alone[which].cars, sizeof alone[which].cars), 0) << which;
        EXPECT_EQ(in_turn[which].player_x, alone[which].player_x) << which;
        EXPECT_TRUE(in_turn[which].random.engine == alone[which].random.engine) << which;
    }
    EXPECT_NE(std::memcmp(alone[0].cars, alone[1].cars, sizeof alone[0].cars), 0);
}
