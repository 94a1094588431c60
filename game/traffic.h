#pragma once

#include "game/world.h"

// Fills slot world.car_count (already raised by the caller) with a new car on
// the start intersection; takes seven draws.
void spawn_car(WorldState& world);

// A colour component from a draw: draw x 256 rounded to nearest, ties to
// even, and kept within its byte (a draw of 0.998046875 or more would round
// to 256).
std::int32_t colour_component(double draw);

// Moves every car in slots 1 to car_count, in slot order, speed unit moves
// each, turning at intersections and leashing towards the player's position
// as it stands now.
void advance_traffic(WorldState& world);
