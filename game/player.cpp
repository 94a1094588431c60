#include "game/player.h"

#include "game/pass_input.h"

constexpr int kSubSteps = 2;

// Beside a block, Up and Left stop at offset 80, Down and Right at 96; offset
// 97 is reached only by leaving an intersection while already there.
constexpr std::int32_t kStreetFirst = kBlockSize;
constexpr std::int32_t kStreetLastStop = kCellSize - 2;

// The player's screen position stays within this dead zone; beyond it the
// camera follows one pixel per sub-step.
constexpr std::int32_t kDeadZoneLeft = 160;
constexpr std::int32_t kDeadZoneRight = 560;
constexpr std::int32_t kDeadZoneTop = 120;
constexpr std::int32_t kDeadZoneBottom = 420;

// The offsets are taken once before the four direction tests, so two
// directions held together can step off the corner pixels of an intersection
// into a block.
static void step_player(WorldState& world, unsigned held) {
    const std::int32_t ox = grid_offset(world.player_x);
    const std::int32_t oy = grid_offset(world.player_y);
    if ((held & kHeldUp) != 0 && (oy > kStreetFirst || ox >= kStreetFirst)) --world.player_y;
    if ((held & kHeldDown) != 0 && (oy < kStreetLastStop || ox >= kStreetFirst)) ++world.player_y;
    if ((held & kHeldLeft) != 0 && (ox > kStreetFirst || oy >= kStreetFirst)) --world.player_x;
    if ((held & kHeldRight) != 0 && (ox < kStreetLastStop || oy >= kStreetFirst)) ++world.player_x;
}

static void camera_follow(WorldState& world) {
    if (world.player_x - world.camera_x > kDeadZoneRight) ++world.camera_x;
    if (world.player_x - world.camera_x < kDeadZoneLeft) --world.camera_x;
    if (world.player_y - world.camera_y > kDeadZoneBottom) ++world.camera_y;
    if (world.player_y - world.camera_y < kDeadZoneTop) --world.camera_y;
}

void move_player(WorldState& world, unsigned held) {
    for (int sub_step = 0; sub_step < kSubSteps; ++sub_step) {
        step_player(world, held);
        camera_follow(world);
    }
}
