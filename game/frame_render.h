#pragma once

// What a frame shows the city in: the colours and the label. game_draw
// (game.h), in frame_render.cpp, draws it.

#include <cstdint>

constexpr std::uint32_t kLabelColour = 0xFF88FF88;
constexpr std::uint32_t kBlockColour = 0xFF8888FF;
constexpr std::uint32_t kPlayerColour = 0xFFFFFF9B;
constexpr int kPlayerRadius = 4;

// The label marks the block whose cell starts at world (0, 0).
constexpr std::int32_t kLabelX = 28;
constexpr std::int32_t kLabelY = 32;
constexpr const char* kLabelText = "VAD";
