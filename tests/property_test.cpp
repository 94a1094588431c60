// Random key scripts through the game's own loop, the invariants checked after
// every pass.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "game/world.h"
#include "platform/display.h"
#include "platform/main_loop.h"

namespace {

constexpr int kPasses = 6000;
// One loop serves every run, so main_loop_start has to bring its world back to the start: the
// checks expect one car after pass 1 each time.
MainLoop loop;
const WorldState& world = loop.world;
WorldState first_run;

// The keys held in each pass: a new set now and then, held for a while.
std::vector<unsigned> random_script(std::uint32_t seed, bool one_key_at_a_time) {
    std::mt19937 random(seed);
    // Indexed by pass number from 1; element 0 stays unused.
    std::vector<unsigned> keys(kPasses + 1);
    unsigned held = 0;
    for (int pass = 1; pass <= kPasses; ++pass) {
        // Raw outputs taken modulo, rather than a library distribution, give the same script with
        // every standard library. A new set is picked about once in 40 passes.
        if (random() % 40 == 0) {
            const unsigned pick = random() % 16;
            // Either any of the 16 sets of four bits, or a single bit for picks 0 to 3 and no key
            // for the other twelve: pick 2 gives 4, pick 9 gives 0.
            held = one_key_at_a_time ? (pick < 4 ? 1u << pick : 0u) : pick;
        }
        keys[pass] = held;
    }
    return keys;
}

// Both offsets must be below 80: the point (40, 85) is in a street because of its y alone.
bool inside_a_block(std::int32_t x, std::int32_t y) { return grid_offset(x) < 80 && grid_offset(y) < 80; }

// Runs the script, checking after every pass; stops at the first check that
// fails.
void run_checked(const std::vector<unsigned>& keys, bool never_in_a_block) {
    ASSERT_EQ(main_loop_start(loop), 0);
    for (int pass = 1; pass <= kPasses; ++pass) {
        const std::int32_t player_x = world.player_x, player_y = world.player_y;
        const std::int32_t camera_x = world.camera_x, camera_y = world.camera_y;
        ASSERT_NE(main_loop_pass(loop, keys[pass]), AfterPass::end_game);
        // One car joins in each pass until the capacity is reached, and the count then stays
        // there.
        ASSERT_EQ(world.car_count, pass < kCarCapacity ? pass : kCarCapacity);
        for (std::int32_t slot = 1; slot <= world.car_count; ++slot) {
            const Car& car = world.cars[slot - 1];
            const bool along_x = car.dy == 0 && (car.dx == 1 || car.dx == -1);
            const bool along_y = car.dx == 0 && (car.dy == 1 || car.dy == -1);
            ASSERT_TRUE(along_x || along_y) << "pass " << pass << " car " << slot << ": " << car.dx << "," << car.dy;
            // The coordinate across the direction of travel fixes the lane: a car driving along x
            // must keep y at offset 89.
            ASSERT_EQ(grid_offset(along_x ? car.y : car.x), 89)
                << "pass " << pass << " car " << slot << " off its lane";
            ASSERT_TRUE(car.speed >= 1 && car.speed <= 3) << "pass " << pass << " car " << slot;
        }
        const std::int32_t screen_x = world.player_x - world.camera_x;
        const std::int32_t screen_y = world.player_y - world.camera_y;
        ASSERT_TRUE(screen_x >= 160 && screen_x <= 560) << "pass " << pass << ": screen x " << screen_x;
        ASSERT_TRUE(screen_y >= 120 && screen_y <= 420) << "pass " << pass << ": screen y " << screen_y;
        // Two sub-steps of one pixel each bound the player's move, and the camera's as well.
        ASSERT_LE(std::abs(world.player_x - player_x), 2) << "pass " << pass;
        ASSERT_LE(std::abs(world.player_y - player_y), 2) << "pass " << pass;
        ASSERT_LE(std::abs(world.camera_x - camera_x), 2) << "pass " << pass;
        ASSERT_LE(std::abs(world.camera_y - camera_y), 2) << "pass " << pass;
        if (never_in_a_block) {
            ASSERT_FALSE(inside_a_block(world.player_x, world.player_y))
                << "pass " << pass << ": player at " << world.player_x << "," << world.player_y;
        }
    }
    // This is the number of passes from kCarCapacity to kPasses inclusive: drawing begins with the
    // pass that adds the last car.
    EXPECT_EQ(loop.frames_drawn, kPasses - kCarCapacity + 1);
    display_close();
}

}  // namespace

TEST(Property, InvariantsHoldAndTheSameScriptGivesTheSameWorld) {
    for (std::uint32_t seed : {20261222u, 7u}) {
        const std::vector<unsigned> keys = random_script(seed, false);
        run_checked(keys, false);
        // A failed ASSERT inside run_checked returns only from run_checked, so the test has to ask
        // and stop itself.
        if (HasFatalFailure()) return;
        // Copied out because the second run reuses the loop's world.
        first_run = world;
        EXPECT_TRUE(world.player_x != -9 || world.player_y != -9) << "seed " << seed << ": the player never moved";

        run_checked(keys, false);
        if (HasFatalFailure()) return;
        EXPECT_EQ(std::memcmp(world.cars, first_run.cars, sizeof world.cars), 0) << "seed " << seed;
        EXPECT_EQ(world.player_x, first_run.player_x) << "seed " << seed;
        EXPECT_EQ(world.player_y, first_run.player_y) << "seed " << seed;
        EXPECT_EQ(world.camera_x, first_run.camera_x) << "seed " << seed;
        EXPECT_EQ(world.camera_y, first_run.camera_y) << "seed " << seed;
        // Comparing the engines also catches a run that made extra draws without moving a car
        // differently.
        EXPECT_TRUE(world.random.engine == first_run.random.engine) << "seed " << seed;
    }
}

// One key at a time reaches every street pixel and no block pixel.
TEST(Property, OneKeyAtATimeNeverEntersABlock) {
    for (std::uint32_t seed : {1u, 99u}) {
        run_checked(random_script(seed, true), true);
        if (HasFatalFailure()) return;
    }
}
