#pragma once

#include "game/world.h"

constexpr const char* kWindowTitle = "Find the Rizidi in San Francisco to meet the Duvezeziz Community!";

// Opens the display and names the window. On failure the display is closed,
// the error report is written and the error number returned; 0 otherwise.
int game_start();

// One pass of the loop: spawn, traffic, player; once all cars exist a frame
// and the pause; then one key from the queue. True when that key was Escape.
bool run_pass(WorldState& world);

// The whole game on the World state of the run: start, passes until Escape,
// close. Returns the process's exit status.
int game_main();
