#pragma once

#include <cstdint>

#include "game/random_source.h"

constexpr std::int32_t kCarCapacity = 4000;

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

// +1 for a positive v, -1 for a negative one, 0 for 0.
template <typename Number>
constexpr std::int32_t sign(Number v) {
    return (v > Number{}) - (v < Number{});
}

// A car drives along a lane line, one pixel a unit move along one axis:
// exactly one of dx and dy is +1 or -1, the grid offset of the other
// coordinate is the lane's, and speed is 1 to 3. Spawning makes only such
// cars, and the traffic keeps them so.
struct Car {
    std::int32_t x;  // world position of the head pixel
    std::int32_t y;
    std::int32_t dx;  // direction of travel
    std::int32_t dy;
    std::int32_t colour;  // 0xFFRRGGBB
    std::int32_t speed;   // unit moves per pass
};

// What the traffic remembers of each car from one pass to the next, so that
// the pass of most cars is a few comparisons and additions: the car as the
// traffic left it (position, direction and speed), its whole step (direction
// times speed) and the unit moves still ahead of it to its next intersection.
// The traffic checks every car against it each pass and works out afresh a
// car found otherwise than it was left, whatever changed it: so what the cars
// do never depends on it, and other code may place or turn cars as it likes.
struct CarMemo {
    std::uint64_t position;   // x and y, as the car held them
    std::uint64_t direction;  // dx and dy
    std::int32_t speed;
    std::int32_t ahead;
    std::int32_t step_x, step_y;
};

// The whole state of a run. Car slots are numbered 1 to kCarCapacity, as the
// game speaks of them; slot n is cars[n - 1], and slots 1 to car_count are in
// use; memos[n - 1] is the traffic's of car n.
struct WorldState {
    Car cars[kCarCapacity];
    CarMemo memos[kCarCapacity];
    std::int32_t car_count;
    std::int32_t player_x;
    std::int32_t player_y;
    std::int32_t camera_x;
    std::int32_t camera_y;
    RandomSource random;
};
