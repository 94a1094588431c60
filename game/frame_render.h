#pragma once

#include "game/world.h"

constexpr std::uint32_t kLabelColour = 0xFF88FF88;
constexpr std::uint32_t kBlockColour = 0xFF8888FF;
constexpr std::uint32_t kPlayerColour = 0xFFFFFF9B;
constexpr int kPlayerRadius = 4;

// The label marks the block whose cell starts at world (0, 0).
constexpr std::int32_t kLabelX = 28;
constexpr std::int32_t kLabelY = 32;
constexpr const char* kLabelText = "VAD";

// Draws one whole frame as the camera sees it, inside one display lock: the
// label and the block outlines over a cleared screen, unless the display
// still has them from a frame with the camera where it is, then every car
// that shows on the screen and the player.
void draw_frame(const WorldState& world);
