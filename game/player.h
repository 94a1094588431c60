#pragma once

#include "game/world.h"

// One pass of the player: two sub-steps, each moving the player at most one
// pixel per axis along the streets in the directions held (the kHeld bits of
// pass_input.h), then letting the camera follow with its dead zone.
void move_player(WorldState& world, unsigned held);
