#pragma once

#include "game/canvas.h"
#include "game/frame.h"
#include "game/pass_input.h"
#include "game/world.h"

// The game's whole boundary: three calls over the World state. A program owns
// the loop around them: it resets the world, then runs one pass after another
// with that pass's input, and draws and shows a frame, then pauses, whenever
// a pass asks it to, until a pass ends the game.

constexpr const char* kWindowTitle = "Find the Rizidi in San Francisco to meet the Duvezeziz Community!";

// The pause after each frame shown. There is no clock: the game's speed is
// its time for a pass and a frame plus this pause.
constexpr int kFramePauseMs = 10;

// What the program does after a pass. In the warm-up, until the last car
// exists, it runs the next pass at once; from then on each pass is shown as
// a frame, followed by the pause; Escape ends the game.
enum class AfterPass { next_pass, show_frame, end_game };

// The start values: no cars, the player and the camera at their start points,
// the random source seeded with 0.
void game_reset(WorldState& world);

// One pass: spawn a car while fewer than all exist, move the traffic, move
// the player and the camera by the directions held; then the pass's key ends
// the game if it is Escape, and is dropped otherwise.
AfterPass game_pass(WorldState& world, const PassInput& input);

// Draws the frame of the world into target: the label and the block outlines
// over a cleared screen, unless canvas still has them in target from a frame
// with the camera where it is, then every car that shows on the screen and
// the player.
void game_draw(const WorldState& world, Canvas& canvas, Frame& target);
