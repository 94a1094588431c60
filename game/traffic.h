#pragma once

#include "game/world.h"

// Fills slot world.car_count (already raised by the caller) with a new car on
// the start intersection; takes seven draws.
void spawn_car(WorldState& world);

// Moves every car in slots 1 to car_count, in slot order, speed unit moves
// each, turning at intersections and leashing towards the player's position
// as it stands now.
void advance_traffic(WorldState& world);
