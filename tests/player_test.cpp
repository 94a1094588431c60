/*
 * Checks how move_player turns held keys into player and camera movement on the grid of streets
 * and blocks. Every case resets the one shared world, places the player or camera if the table
 * asks for it, runs one pass or many, and compares the positions with worked-out values. The
 * Player tests start in the middle of the dead zone to study blocking alone; the Camera tests
 * check how the view follows.
 */
#include "game/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/game.h"
#include "game/pass_input.h"
#include "game/world.h"

namespace {

// Keeps whatever the last case left in it, so a new test must call game_reset or place_player
// first.
WorldState world;

constexpr unsigned U = kHeldUp, D = kHeldDown, L = kHeldLeft, R = kHeldRight;

// Builds the failure label in the fixed order U, D, L, R: U | R prints as UR, an empty set as a
// dash.
std::string key_names(unsigned keys) {
    std::string names;
    if (keys & U) names += 'U';
    if (keys & D) names += 'D';
    if (keys & L) names += 'L';
    if (keys & R) names += 'R';
    return names.empty() ? "-" : names;
}

// The player at (x, y) with the camera putting it in the middle of the dead zone.
void place_player(std::int32_t x, std::int32_t y) {
    // The reset comes first because it would overwrite positions set before it. With a dead zone
    // of 160..560 by 120..420, the offsets 360 and 270 are its midpoints, which leaves 200 and 150
    // pixels before the camera has to move.
    game_reset(world);
    world.player_x = x;
    world.player_y = y;
    world.camera_x = x - 360;
    world.camera_y = y - 270;
}

}  // namespace

// One pass is two sub-steps. The cell starting at world (0, 0) is used, so a
// world coordinate there is its own grid offset.
TEST(Player, OnePassFromAPointWithTheKeysHeld) {
    struct Case {
        const char* what;
        std::int32_t x, y;
        unsigned keys;
        std::int32_t to_x, to_y;
    };
    // Blocks cover offsets 0 to 79 on both axes, streets 80 to 97. Each sub-step moves one pixel,
    // so Up from 81 ends at 80: the first sub-step passes, the second is refused. The cases below
    // -98000 need a floored remainder: -98009 lies 89 above -98098, a multiple of 98, so its
    // offset is 89.
    const Case cases[] = {
        {"no key", 89, 89, 0, 89, 89},
        {"intersection, Up", 89, 89, U, 89, 87},
        {"intersection, Down", 89, 89, D, 89, 91},
        {"intersection, Left", 89, 89, L, 87, 89},
        {"intersection, Right", 89, 89, R, 91, 89},
        {"intersection, Up and Down cancel", 89, 89, U | D, 89, 89},
        {"intersection, Left and Right cancel", 89, 89, L | R, 89, 89},
        {"intersection, all four cancel", 89, 89, U | D | L | R, 89, 89},
        {"intersection, Up and Right", 89, 89, U | R, 91, 87},
        {"horizontal street beside a block, Up from 81 stops at 80", 40, 81, U, 40, 80},
        {"horizontal street beside a block, Up at 80", 40, 80, U, 40, 80},
        {"horizontal street beside a block, Down from 95 stops at 96", 40, 95, D, 40, 96},
        {"horizontal street, Left and Right always pass", 0, 80, L, -2, 80},
        {"horizontal street at 96, Right", 0, 96, R, 2, 96},
        {"vertical street beside a block, Left from 81 stops at 80", 81, 40, L, 80, 40},
        {"vertical street beside a block, Right from 95 stops at 96", 95, 40, R, 96, 40},
        {"vertical street, Up and Down always pass", 80, 0, U, 80, -2},
        {"offset 97 beside a block: Down fails", 40, 97, D, 40, 97},
        {"offset 97 beside a block: Up passes", 40, 97, U, 40, 95},
        {"offset 97 beside a block: Right fails", 97, 40, R, 97, 40},
        {"offset 97 beside a block: Left passes", 97, 40, L, 95, 40},
        // The corner steps: the first sub-step steps diagonally into the block;
        // in the second, inside the block, only Down and Right pass.
        {"corner (80, 80), Up and Left", 80, 80, U | L, 79, 79},
        {"corner (97, 80), Up and Right", 97, 80, U | R, 99, 79},
        {"corner (80, 97), Down and Left", 80, 97, D | L, 79, 99},
        {"corner (97, 97), Down and Right", 97, 97, D | R, 99, 99},
        {"inside a block, Up", 40, 40, U, 40, 40},
        {"inside a block, Down", 40, 40, D, 40, 42},
        {"inside a block, Left", 40, 40, L, 40, 40},
        {"inside a block, Right", 40, 40, R, 42, 40},
        {"inside a block, Up and Down: only Down passes", 40, 40, U | D, 40, 42},
        {"inside a block, Left and Right: only Right passes", 40, 40, L | R, 42, 40},
        {"inside a block, Down and Right to its bottom-right corner", 78, 78, D | R, 80, 80},
        {"the grid goes on below -98000: vertical street at -98009", -98009, 40, U, -98009, 38},
        {"the grid goes on below -98000: block at -98058", -98058, 40, U, -98058, 40},
        {"the grid goes on below -98000: horizontal street at -98009", 40, -98009, L, 38, -98009},
    };
    for (const Case& c : cases) {
        place_player(c.x, c.y);
        // One pass takes the player at most 2 pixels from the middle, so the camera must come out
        // exactly as it went in.
        const std::int32_t camera_x = world.camera_x, camera_y = world.camera_y;
        move_player(world, c.keys);
        EXPECT_EQ(world.player_x, c.to_x) << c.what << " (" << key_names(c.keys) << ")";
        EXPECT_EQ(world.player_y, c.to_y) << c.what << " (" << key_names(c.keys) << ")";
        EXPECT_EQ(world.camera_x, camera_x) << c.what << ": the player stays inside the dead zone";
        EXPECT_EQ(world.camera_y, camera_y) << c.what << ": the player stays inside the dead zone";
    }
}

TEST(Player, HeldKeyBesideABlockStopsAtTheStreetEdge) {
    struct Case {
        const char* what;
        std::int32_t x, y;
        unsigned keys;
        std::int32_t to_x, to_y;
    };
    const Case cases[] = {
        {"Up from oy 85", 40, 85, U, 40, 80},
        {"Down from oy 80", 40, 80, D, 40, 96},
        {"Left from ox 85", 85, 40, L, 80, 40},
        {"Right from ox 80", 80, 40, R, 96, 40},
    };
    for (const Case& c : cases) {
        place_player(c.x, c.y);
        // Forty passes are 80 sub-steps, far more than the longest way of 16 pixels from 80 to 96,
        // so this also shows that the player stays at the edge once there.
        for (int pass = 0; pass < 40; ++pass) move_player(world, c.keys);
        EXPECT_EQ(world.player_x, c.to_x) << c.what;
        EXPECT_EQ(world.player_y, c.to_y) << c.what;
    }
}

// Holding one key from the start: the player moves two pixels a pass along its
// street (both streets of the start intersection are open all the way), and
// the camera holds until the screen position would leave 160..560 x 120..420,
// then keeps it on that edge.
TEST(Camera, FollowsWithADeadZoneWhileAKeyIsHeld) {
    struct Case {
        unsigned key;
        std::int32_t step_x, step_y;
        int first_camera_pass;
    };
    // Screen x 391 + 2P first exceeds 560 in pass 85; 391 - 2P drops below 160
    // in pass 116; 291 - 2P below 120 in pass 86; 291 + 2P above 420 in pass 65.
    const Case cases[] = {{R, 1, 0, 85}, {L, -1, 0, 116}, {U, 0, -1, 86}, {D, 0, 1, 65}};
    for (const Case& c : cases) {
        game_reset(world);
        for (int pass = 1; pass <= 400; ++pass) {
            move_player(world, c.key);
            // The start coordinate is -9 and two sub-steps a pass give the factor 2: after pass
            // 100 with Right, x is 191.
            const std::int32_t want_x = -9 + 2 * pass * c.step_x;
            const std::int32_t want_y = -9 + 2 * pass * c.step_y;
            ASSERT_EQ(world.player_x, want_x) << key_names(c.key) << " pass " << pass;
            ASSERT_EQ(world.player_y, want_y) << key_names(c.key) << " pass " << pass;
            // 391 and 291 are the start position minus the start camera, -9 + 400 and -9 + 300. In
            // pass 100 with Right, 591 is clamped to 560, so the camera must be at 191 - 560 =
            // -369.
            const std::int32_t screen_x = std::clamp(391 + 2 * pass * c.step_x, 160, 560);
            const std::int32_t screen_y = std::clamp(291 + 2 * pass * c.step_y, 120, 420);
            ASSERT_EQ(world.player_x - world.camera_x, screen_x) << key_names(c.key) << " pass " << pass;
            ASSERT_EQ(world.player_y - world.camera_y, screen_y) << key_names(c.key) << " pass " << pass;
            const bool camera_moved = world.camera_x != -400 || world.camera_y != -300;
            ASSERT_EQ(camera_moved, pass >= c.first_camera_pass) << key_names(c.key) << " pass " << pass;
        }
    }
}

TEST(Camera, BringsBackAPlayerOutsideTheDeadZoneOnePixelPerSubStep) {
    struct Case {
        std::int32_t screen_x, screen_y;
        std::int32_t camera_dx, camera_dy;
    };
    // One pixel beyond an edge is made up by the first sub-step, and the second finds nothing to
    // do. At 700 the excess is 140, yet one pass closes just 2 of it. The last two cases sit
    // exactly on the edges, which belong to the dead zone.
    const Case cases[] = {
        {561, 300, 1, 0}, {562, 300, 2, 0},  {700, 300, 2, 0}, {159, 300, -1, 0}, {100, 300, -2, 0},
        {400, 421, 0, 1}, {400, 119, 0, -1}, {0, 0, -2, -2},   {560, 420, 0, 0},  {160, 120, 0, 0},
    };
    for (const Case& c : cases) {
        game_reset(world);
        // Screen position is player minus camera, so the camera is worked out backwards: for
        // screen x 561 it is -9 - 561 = -570.
        world.camera_x = world.player_x - c.screen_x;
        world.camera_y = world.player_y - c.screen_y;
        const std::int32_t camera_x = world.camera_x, camera_y = world.camera_y;
        move_player(world, 0);
        EXPECT_EQ(world.player_x, -9);
        EXPECT_EQ(world.camera_x - camera_x, c.camera_dx) << "screen " << c.screen_x << "," << c.screen_y;
        EXPECT_EQ(world.camera_y - camera_y, c.camera_dy) << "screen " << c.screen_x << "," << c.screen_y;
    }
}
