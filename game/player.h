#pragma once

#include <cstdint>

#include "game/world.h"

// One pass of the player: two sub-steps, each moving the player at most one
// pixel per axis along the streets in the directions held (the kHeld bits of
// pass_input.h), then letting the camera follow with its dead zone.
void move_player(WorldState& world, unsigned held);

// A pixel of the 800 x 600 picture, x to the right, y downwards.
struct ScreenPoint {
    std::int32_t x, y;
};

// Where the player's dot is drawn: its world position seen from the camera.
constexpr ScreenPoint player_on_screen(const WorldState& world) {
    return {world.player_x - world.camera_x, world.player_y - world.camera_y};
}
