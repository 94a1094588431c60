#pragma once

#include "game/world.h"

// PC scan codes of the keys that steer the player.
constexpr int kScanUp = 72;
constexpr int kScanDown = 80;
constexpr int kScanLeft = 75;
constexpr int kScanRight = 77;

// One pass of the player: two sub-steps, each moving the player at most one
// pixel per axis along the streets by the arrow keys held, then letting the
// camera follow with its dead zone.
void move_player(WorldState& world);
