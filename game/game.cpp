/*
 * Sets the world to its start values and advances it one pass at a time; the car count kept
 * between passes decides when frames are shown.
 */
#include "game/game.h"

#include "game/player.h"
#include "game/traffic.h"

void game_reset(WorldState& world) {
    for (Car& car : world.cars) car = Car{};
    for (CarMemo& memo : world.memos) memo = CarMemo{};
    world.car_count = 0;
    world.player_x = kStartX;
    world.player_y = kStartY;
    world.camera_x = kCameraStartX;
    world.camera_y = kCameraStartY;
    random_reset(world.random, 0);
}

AfterPass game_pass(WorldState& world, const PassInput& input) {
    if (world.car_count < kCarCapacity) {
        ++world.car_count;
        spawn_car(world);
    }
    advance_traffic(world);
    move_player(world, input.held);
    if (key_is_escape(input.key)) return AfterPass::end_game;
    // The pass that adds the last car already shows a frame.
    return world.car_count >= kCarCapacity ? AfterPass::show_frame : AfterPass::next_pass;
}
