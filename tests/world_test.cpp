/*
 * Checks the grid offset arithmetic and the world's start values. The offset tests scan ranges on
 * both sides of -98000, then compare the 32-bit extremes with a 64-bit calculation. The reset
 * tests share one world object, so each calls game_reset before looking at it and neither depends
 * on the other having run.
 */
#include "game/world.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "game/game.h"
#include "game/random_source.h"

namespace {

// The offset within a 98-pixel cell worked out in 64 bits, the floor way.
std::int64_t floor_offset(std::int64_t v) { return ((v % 98) + 98) % 98; }

WorldState world;

}  // namespace

TEST(GridOffset, MatchesTheShiftedTruncatingRemainderFromMinus98000Up) {
    for (std::int32_t v = -98000; v <= 300000; ++v) {
        // 98000 is 1000 * 98, so adding it keeps the remainder and makes the dividend non-negative
        // over this range: -9 becomes 97991, and 97991 % 98 is 89.
        ASSERT_EQ(grid_offset(v), (v + 98000) % 98) << "v = " << v;
    }
}

TEST(GridOffset, StaysZeroTo97WithPeriod98BelowMinus98000) {
    for (std::int32_t v = -98001; v >= -400000; --v) {
        const std::int32_t offset = grid_offset(v);
        ASSERT_GE(offset, 0) << "v = " << v;
        ASSERT_LE(offset, 97) << "v = " << v;
        // The first v, -98001, is compared with -97903, which the test above covers, so the period
        // carries its result downwards.
        ASSERT_EQ(offset, grid_offset(v + 98)) << "v = " << v;
    }
}

TEST(GridOffset, KnownValuesAndExtremes) {
    struct Case {
        std::int32_t v;
        std::int32_t offset;
    };
    const Case cases[] = {
        {-9, 89},     {0, 0},       {79, 79},    {80, 80},     {97, 97}, {98, 0},  {-98000, 0}, {-97999, 1},
        {-98001, 97}, {-98009, 89}, {-98098, 0}, {-98099, 97}, {-1, 97}, {-98, 0}, {-99, 97},
    };
    for (const Case& c : cases) EXPECT_EQ(grid_offset(c.v), c.offset) << "v = " << c.v;
    for (std::int32_t v : {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min() + 1,
                           std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max() - 1}) {
        // Near the maximum a 32-bit v + 98000 would overflow, hence the wider calculation.
        EXPECT_EQ(grid_offset(v), floor_offset(v)) << "v = " << v;
    }
}

TEST(GameReset, GivesTheStartValuesOverAnyEarlierState) {
    // Nonzero values everywhere, so that a field the reset left alone shows up below.
    for (Car& car : world.cars) car = Car{5, 6, 1, 1, 7, 3};
    world.car_count = 1234;
    world.player_x = world.player_y = world.camera_x = world.camera_y = 4321;
    random_reset(world.random, 77);
    random_draw(world.random);
    game_reset(world);

    EXPECT_EQ(world.car_count, 0);
    EXPECT_EQ(world.player_x, -9);
    EXPECT_EQ(world.player_y, -9);
    EXPECT_EQ(world.camera_x, -400);
    EXPECT_EQ(world.camera_y, -300);
    for (std::int32_t slot = 1; slot <= kCarCapacity; ++slot) {
        const Car& car = world.cars[slot - 1];
        ASSERT_TRUE(car.x == 0 && car.y == 0 && car.dx == 0 && car.dy == 0 && car.colour == 0 && car.speed == 0)
            << "slot " << slot;
    }
    // Seeded with 0 again: the first draw of every run.
    EXPECT_DOUBLE_EQ(random_draw(world.random), 0.3300995409954339);
}

TEST(GameReset, StartPointIsOnTheLaneIntersectionAndDrawnNearTheMiddle) {
    game_reset(world);
    EXPECT_EQ(grid_offset(world.player_x), 89);
    EXPECT_EQ(grid_offset(world.player_y), 89);
    EXPECT_EQ(world.player_x - world.camera_x, 391);
    EXPECT_EQ(world.player_y - world.camera_y, 291);
}
