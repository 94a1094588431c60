#pragma once

#include <cstdint>

#include "game/random_source.h"

constexpr std::int32_t kCarCapacity = 4000;
constexpr std::int32_t kScreenWidth = 800;
constexpr std::int32_t kScreenHeight = 600;
constexpr std::int32_t kScreenBitsPerPixel = 32;
constexpr int kFramePauseMs = 10;

// The street grid: square cells of 98 pixels, offsets 0 to 79 a block, 80 to
// 97 street, lane lines at offset 89.
constexpr std::int32_t kCellSize = 98;
constexpr std::int32_t kBlockSize = 80;
constexpr std::int32_t kLaneOffset = 89;

constexpr std::int32_t kStartX = -9;
constexpr std::int32_t kStartY = -9;
constexpr std::int32_t kCameraStartX = -400;
constexpr std::int32_t kCameraStartY = -300;

// The offset of a coordinate within its cell, always 0 to 97: a floor modulo,
// so the street grid goes on unbroken however far left or up the world runs.
constexpr std::int32_t grid_offset(std::int32_t v) {
    const std::int32_t r = v % kCellSize;
    return r < 0 ? r + kCellSize : r;
}

struct Car {
    std::int32_t x;  // world position of the head pixel
    std::int32_t y;
    std::int32_t dx;  // direction, -1, 0 or +1 on each axis
    std::int32_t dy;
    std::int32_t colour;  // 0xFFRRGGBB
    std::int32_t speed;   // unit moves per pass, 1 to 3
};

// A move on both axes at once.
struct CarStep {
    std::int32_t x;
    std::int32_t y;
};

// What the traffic knows of a car's way ahead, so that the pass of most cars
// is a comparison and two additions.
struct CarWay {
    // The unit moves until the car next stands on an intersection, or 0 when
    // that is to be worked out afresh.
    std::int32_t ahead;
    // The car's speed and its whole step, the direction times the speed, as
    // they were when ahead was worked out; 0 and no step while ahead is 0.
    std::int32_t moves;
    CarStep step;
};

// The whole state of a run. Car slots are numbered 1 to kCarCapacity, as the
// game speaks of them; slot n is cars[n - 1], and slots 1 to car_count are in use.
struct WorldState {
    Car cars[kCarCapacity];
    // The traffic's own record of each car's way. Whatever moves or turns a
    // car, or changes its speed, other than the traffic step resets its
    // record to CarWay{}.
    CarWay ways[kCarCapacity];
    std::int32_t car_count;
    std::int32_t player_x;
    std::int32_t player_y;
    std::int32_t camera_x;
    std::int32_t camera_y;
    RandomSource random;
};

// The start values: no cars, player and camera at their start points, the
// random source seeded with 0.
void world_reset(WorldState& world);
