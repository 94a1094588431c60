#include "game/traffic.h"

#include <cmath>
#include <cstdint>
#include <utility>

constexpr std::int64_t kLeashAcross = 800;
constexpr std::int64_t kLeashDown = 600;
constexpr double kTurnChance = 0.2;
constexpr double kReverseChance = 0.2;

static std::int32_t sign(std::int64_t v) { return (v > 0) - (v < 0); }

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
    car.dy = a > b ? 1 : (a < b ? -1 : 0);
    if (random_draw(world.random) < 0.5) std::swap(car.dx, car.dy);
    const std::int32_t red = colour_component(random_draw(world.random));
    const std::int32_t green = colour_component(random_draw(world.random));
    const std::int32_t blue = colour_component(random_draw(world.random));
    car.colour = static_cast<std::int32_t>(0xFF000000u | static_cast<std::uint32_t>(red << 16 | green << 8 | blue));
    car.speed = static_cast<std::int32_t>(std::floor(random_draw(world.random) * 3.0)) + 1;
    world.ways[world.car_count - 1] = CarWay{};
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

static bool on_intersection(const Car& car) {
    return grid_offset(car.x) == kLaneOffset && grid_offset(car.y) == kLaneOffset;
}

// The unit moves up to the next one that may end on an intersection, counting
// that one: on a lane line exactly the moves to the next intersection, 1 when
// every move must be tested, kNever when no move ever ends on one.
constexpr std::int32_t kNever = INT32_MAX;

static std::int32_t moves_to_intersection(const Car& car) {
    if (std::abs(std::int64_t{car.dx}) + std::abs(std::int64_t{car.dy}) != 1) {
        if (car.dx == 0 && car.dy == 0) return on_intersection(car) ? 1 : kNever;
        return 1;  // not one pixel along one axis: no shortcut, test every move
    }
    // The car's position from the lane point of its cell, measured along its
    // direction of travel: it grows by one a move and is a multiple of the
    // cell on each intersection. Whether the car is on a lane is the caller's
    // test: the offset across never changes. Plain arithmetic rather than
    // branches on the axis and the sense, which differ from car to car and
    // would be mispredicted half the time.
    const std::int32_t from_lane = (car.x - kLaneOffset) * car.dx + (car.y - kLaneOffset) * car.dy;
    return kCellSize - grid_offset(from_lane);
}

// A pass of a car that meets an intersection on its way, or may.
static void drive_through_intersections(Car& car, RandomSource& random, std::int32_t player_x, std::int32_t player_y) {
    std::int32_t left = car.speed;
    while (left > 0) {
        const std::int32_t moves = moves_to_intersection(car);
        if (moves > left) {
            car.x += car.dx * left;
            car.y += car.dy * left;
            return;
        }
        car.x += car.dx * moves;
        car.y += car.dy * moves;
        left -= moves;
        if (on_intersection(car)) at_intersection(car, random, player_x, player_y);
    }
}

// The moves to the next intersection when the car drives one pixel a move
// along a lane line, where it meets one exactly every 98 moves; 0 otherwise.
static std::int32_t moves_along_lane(const Car& car) {
    if (car.speed <= 0) return 0;
    const bool along_x = (car.dx == 1 || car.dx == -1) && car.dy == 0 && grid_offset(car.y) == kLaneOffset;
    const bool along_y = (car.dy == 1 || car.dy == -1) && car.dx == 0 && grid_offset(car.x) == kLaneOffset;
    return along_x || along_y ? moves_to_intersection(car) : 0;
}

// The pass of a car that stands `ahead` moves before an intersection, within
// its speed. On an intersection both offsets are the lane's, so however it
// turns it goes on along a lane and meets the next one a whole cell on.
// Gives the moves to that next one.
static std::int32_t drive_from_known_intersection(Car& car, std::int32_t ahead, RandomSource& random,
                                                  std::int32_t player_x, std::int32_t player_y) {
    car.x += car.dx * ahead;
    car.y += car.dy * ahead;
    at_intersection(car, random, player_x, player_y);
    std::int32_t left = car.speed - ahead;
    while (left >= kCellSize) {
        car.x += car.dx * kCellSize;
        car.y += car.dy * kCellSize;
        at_intersection(car, random, player_x, player_y);
        left -= kCellSize;
    }
    car.x += car.dx * left;
    car.y += car.dy * left;
    return kCellSize - left;
}

void advance_traffic(WorldState& world) {
    const std::int32_t count = world.car_count;
    const std::int32_t player_x = world.player_x;
    const std::int32_t player_y = world.player_y;
    CarWay* const ways = world.ways;
    // Most passes have no intersection within the car's speed: it takes its
    // whole step and counts it off. The few others are left for a second
    // loop, which keeps this one short; they still go in slot order, and only
    // they draw, with the player standing still for the whole pass, so the
    // draws come in the same order.
    std::int32_t due_cars[kCarCapacity];  // as indices, the cars left for the second loop
    std::int32_t due = 0;
    for (std::int32_t index = 0; index < count; ++index) {
        CarWay& way = ways[index];
        if (way.ahead > way.moves) {
            way.ahead -= way.moves;
            world.cars[index].x += way.step.x;
            world.cars[index].y += way.step.y;
        } else {
            due_cars[due++] = index;
        }
    }
    for (std::int32_t at = 0; at < due; ++at) {
        const std::int32_t index = due_cars[at];
        Car& car = world.cars[index];
        CarWay& way = ways[index];
        if (way.ahead > car.speed) {
            // No count yet and a speed below 0: the whole step, as for any
            // car with no intersection within its speed, counted on from 0.
            way.ahead -= car.speed;
            car.x += car.dx * car.speed;
            car.y += car.dy * car.speed;
        } else if (way.ahead > 0) {
            way.ahead = drive_from_known_intersection(car, way.ahead, world.random, player_x, player_y);
        } else {
            drive_through_intersections(car, world.random, player_x, player_y);
            way.ahead = moves_along_lane(car);
        }
        const bool known = way.ahead != 0;
        way.moves = known ? car.speed : 0;
        way.step = known ? CarStep{car.dx * car.speed, car.dy * car.speed} : CarStep{};
    }
}
