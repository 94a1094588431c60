/*
 * Puts a world back to its starting state, so that every run begins alike.
 */
#include "game/world.h"

void world_reset(WorldState& world) {
    for (Car& car : world.cars) car = Car{};
    world.car_count = 0;
    world.player_x = kStartX;
    world.player_y = kStartY;
    world.camera_x = kCameraStartX;
    world.camera_y = kCameraStartY;
    random_reset(world.random, 0);
}
