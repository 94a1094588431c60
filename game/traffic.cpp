#include "game/traffic.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

constexpr std::int64_t kLeashAcross = 800;
constexpr std::int64_t kLeashDown = 600;
constexpr double kTurnChance = 0.2;
constexpr double kReverseChance = 0.2;
constexpr std::int32_t kFastestSpeed = 3;

// Every car drives along a lane line, one pixel a unit move along one axis,
// at 1 to 3 unit moves a pass: spawning makes only such cars, and turning and
// reversing keep them so. Intersections lie a whole cell apart along a lane,
// so a pass meets at most one.
static_assert(kFastestSpeed < kCellSize);

[[maybe_unused]] static bool drives_along_a_lane(const Car& car) {
    const bool along_x = car.dy == 0 && (car.dx == 1 || car.dx == -1) && grid_offset(car.y) == kLaneOffset;
    const bool along_y = car.dx == 0 && (car.dy == 1 || car.dy == -1) && grid_offset(car.x) == kLaneOffset;
    return (along_x || along_y) && car.speed >= 1 && car.speed <= kFastestSpeed;
}

std::int32_t colour_component(double draw) {
    const double scaled = draw * 256.0;
    double rounded = std::floor(scaled);
    const double fraction = scaled - rounded;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0)) rounded += 1.0;
    return rounded > 255.0 ? 255 : static_cast<std::int32_t>(rounded);
}

void spawn_car(WorldState& world) {
    Car& car = world.cars[world.car_count - 1];
    car.x = kStartX;
    car.y = kStartY;
    car.dx = 0;
    const double a = random_draw(world.random);
    const double b = random_draw(world.random);
    car.dy = sign(a - b);
    if (random_draw(world.random) < 0.5) std::swap(car.dx, car.dy);
    const std::int32_t red = colour_component(random_draw(world.random));
    const std::int32_t green = colour_component(random_draw(world.random));
    const std::int32_t blue = colour_component(random_draw(world.random));
    car.colour = static_cast<std::int32_t>(0xFF000000u | static_cast<std::uint32_t>(red << 16 | green << 8 | blue));
    car.speed = static_cast<std::int32_t>(std::floor(random_draw(world.random) * 3.0)) + 1;
    // Two equal direction draws would make a car that stands still; the seed
    // of every run makes none.
    assert(drives_along_a_lane(car));
}

// What happens on an intersection: a turn or a reversal at random, then the
// leash turns back a component that points away from a far-off player.
static void at_intersection(Car& car, RandomSource& random, std::int32_t player_x, std::int32_t player_y) {
    if (random_draw(random) < kTurnChance) {
        std::swap(car.dx, car.dy);
    } else if (random_draw(random) < kReverseChance) {
        car.dx = -car.dx;
        car.dy = -car.dy;
    }
    const std::int64_t to_player_x = std::int64_t{player_x} - car.x;
    const std::int64_t to_player_y = std::int64_t{player_y} - car.y;
    if (std::abs(to_player_x) > kLeashAcross && sign(car.dx) != sign(to_player_x)) car.dx = -car.dx;
    if (std::abs(to_player_y) > kLeashDown && sign(car.dy) != sign(to_player_y)) car.dy = -car.dy;
}

// The unit moves to the car's next intersection, 1 to 98. Along its lane the
// car's distance from the lane point of its cell, counted in its direction of
// travel, grows by one a move and is a whole number of cells on each
// intersection.
static std::int32_t moves_to_intersection(const Car& car) {
    const std::int32_t along = (car.x - kLaneOffset) * car.dx + (car.y - kLaneOffset) * car.dy;
    return kCellSize - grid_offset(along);
}

// Two neighbouring fields of a car as one word, so that one comparison
// checks both.
static std::uint64_t two_fields(const Car& car, std::size_t offset) {
    std::uint64_t both = 0;
    std::memcpy(&both, reinterpret_cast<const unsigned char*>(&car) + offset, sizeof both);
    return both;
}
static_assert(offsetof(Car, y) == offsetof(Car, x) + sizeof(std::int32_t));
static_assert(offsetof(Car, dy) == offsetof(Car, dx) + sizeof(std::int32_t));

static std::uint64_t position_of(const Car& car) { return two_fields(car, offsetof(Car, x)); }
static std::uint64_t direction_of(const Car& car) { return two_fields(car, offsetof(Car, dx)); }

static bool as_left(const Car& car, const CarMemo& memo) {
    return position_of(car) == memo.position && direction_of(car) == memo.direction && car.speed == memo.speed;
}

// A pass of a car that meets an intersection within its speed, `ahead` moves
// on: up to it, what happens there, and on.
static void drive_through_intersection(Car& car, std::int32_t ahead, RandomSource& random, std::int32_t player_x,
                                       std::int32_t player_y) {
    car.x += car.dx * ahead;
    car.y += car.dy * ahead;
    at_intersection(car, random, player_x, player_y);
    const std::int32_t after = car.speed - ahead;
    car.x += car.dx * after;
    car.y += car.dy * after;
}

void advance_traffic(WorldState& world) {
    const std::int32_t count = world.car_count;
    const std::int32_t player_x = world.player_x;
    const std::int32_t player_y = world.player_y;
    // Most cars have no intersection within their speed: they take their
    // whole step. The others are left for a second loop, which keeps this one
    // short; they still go in slot order, and only they draw, with the player
    // standing still for the whole pass, so the draws come in the same order.
    std::int32_t due_cars[kCarCapacity];  // as indices
    std::int32_t due = 0;
    for (std::int32_t index = 0; index < count; ++index) {
        Car& car = world.cars[index];
        CarMemo& memo = world.memos[index];
        assert(drives_along_a_lane(car));
        if (as_left(car, memo) && memo.ahead > memo.speed) {
            memo.ahead -= memo.speed;
            car.x += memo.step_x;
            car.y += memo.step_y;
            memo.position = position_of(car);
        } else {
            due_cars[due++] = index;
        }
    }
    for (std::int32_t at = 0; at < due; ++at) {
        const std::int32_t index = due_cars[at];
        Car& car = world.cars[index];
        const std::int32_t ahead = moves_to_intersection(car);
        if (ahead <= car.speed) {
            drive_through_intersection(car, ahead, world.random, player_x, player_y);
        } else {
            car.x += car.dx * car.speed;
            car.y += car.dy * car.speed;
        }
        world.memos[index] = CarMemo{position_of(car),           direction_of(car),  car.speed,
                                     moves_to_intersection(car), car.dx * car.speed, car.dy * car.speed};
    }
}
