#include "game/main_loop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "game/world.h"
#include "platform/display_headless.h"

namespace {

WorldState world;
WorldState frozen;

}  // namespace

TEST(GameStart, OpensTheDisplayAndNamesTheWindow) {
    ASSERT_EQ(game_start(), 0);
    EXPECT_TRUE(headless_is_open());
    EXPECT_STREQ(headless_title(), "Find the Rizidi in San Francisco to meet the Duvezeziz Community!");
    EXPECT_EQ(headless_frames_shown(), 0);
    display_close();
    EXPECT_FALSE(headless_is_open());
}

// Passes 1 to 3999 spawn and move but draw nothing; pass 4000 spawns the last
// car and draws the first frame; every later pass draws one and spawns none.
TEST(GameLoop, WarmUpThenOneFramePerPass) {
    world_reset(world);
    ASSERT_EQ(game_start(), 0);
    for (int pass = 1; pass <= 3999; ++pass) {
        ASSERT_FALSE(run_pass(world));
        ASSERT_EQ(world.car_count, pass);
        ASSERT_EQ(headless_frames_shown(), 0) << "pass " << pass;
    }
    const Frame& frame = headless_frame();
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(frame.pixels[y][x], 0xFF000000u) << x << "," << y;
    }
    run_pass(world);
    EXPECT_EQ(world.car_count, 4000);
    EXPECT_EQ(headless_frames_shown(), 1);
    for (int pass = 4001; pass <= 4010; ++pass) {
        run_pass(world);
        EXPECT_EQ(world.car_count, 4000);
        EXPECT_EQ(headless_frames_shown(), pass - 3999);
    }
    display_close();
}

// A run without keys is the same every time: car 1 after 4000 passes stands
// where the validated run leaves it.
TEST(GameLoop, RunWithoutKeysIsTheSameEveryTime) {
    world_reset(world);
    ASSERT_EQ(game_start(), 0);
    for (int pass = 1; pass <= 4000; ++pass) run_pass(world);
    display_close();
    frozen = world;
    EXPECT_EQ(world.cars[0].x, 383);
    EXPECT_EQ(world.cars[0].y, 303);
    EXPECT_EQ(world.cars[0].dx, 0);
    EXPECT_EQ(world.cars[0].dy, -1);

    world_reset(world);
    ASSERT_EQ(game_start(), 0);
    for (int pass = 1; pass <= 4000; ++pass) run_pass(world);
    display_close();
    EXPECT_EQ(std::memcmp(world.cars, frozen.cars, sizeof world.cars), 0);
    EXPECT_TRUE(world.random.engine == frozen.random.engine);
    EXPECT_EQ(world.player_x, -9);
    EXPECT_EQ(world.camera_x, -400);
}
