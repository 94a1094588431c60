#include "game/traffic.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "game/game.h"
#include "game/random_source.h"
#include "game/world.h"

namespace {

WorldState world;
WorldState reference_world;

std::int64_t floor_offset(std::int64_t v) { return ((v % 98) + 98) % 98; }
int sign_of(std::int64_t v) { return (v > 0) - (v < 0); }

// The traffic rules taken literally: one pixel per unit move, the grid tested
// after every move, the player read before the pass moves it.
void reference_advance(WorldState& w) {
    const std::int32_t count = w.car_count;
    const std::int64_t px = w.player_x;
    const std::int64_t py = w.player_y;
    for (std::int32_t slot = 1; slot <= count; ++slot) {
        Car& car = w.cars[slot - 1];
        for (std::int32_t move = 0; move < car.speed; ++move) {
            car.x += car.dx;
            car.y += car.dy;
            if (floor_offset(car.x) != 89 || floor_offset(car.y) != 89) continue;
            if (random_draw(w.random) < 0.2) {
                std::swap(car.dx, car.dy);
            } else if (random_draw(w.random) < 0.2) {
                car.dx = -car.dx;
                car.dy = -car.dy;
            }
            if (std::llabs(car.x - px) > 800 && sign_of(car.dx) != sign_of(px - car.x)) car.dx = -car.dx;
            if (std::llabs(car.y - py) > 600 && sign_of(car.dy) != sign_of(py - car.y)) car.dy = -car.dy;
        }
    }
}

// The draws of a fresh seed-0 source, numbered from 0.
double nth_draw(int n) {
    RandomSource random;
    random_reset(random, 0);
    for (int i = 0; i < n; ++i) random_draw(random);
    return random_draw(random);
}

int first_draw_index(bool (*wanted)(RandomSource& random), int from) {
    RandomSource random;
    random_reset(random, 0);
    for (int i = 0; i < from; ++i) random_draw(random);
    for (int i = from; i < 1000000; ++i) {
        RandomSource probe = random;
        if (wanted(probe)) return i;
        random_draw(random);
    }
    return -1;
}

void reset_with_one_car(const Car& car, std::int32_t player_x, std::int32_t player_y, int draws_to_skip) {
    game_reset(world);
    world.car_count = 1;
    world.cars[0] = car;
    world.player_x = player_x;
    world.player_y = player_y;
    world.random.engine.discard(static_cast<unsigned long long>(draws_to_skip));
}

// A component as the rule gives it: draw x 256, nearest, ties to even.
std::int32_t rounded_component(double draw) {
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    return static_cast<std::int32_t>(std::nearbyint(draw * 256.0));
}

}  // namespace

TEST(Spawn, FirstCarHeadsDownInItsColourAtSpeedOne) {
    game_reset(world);
    world.car_count = 1;
    spawn_car(world);
    const Car& car = world.cars[0];
    // Draws 0.3301 > 0.3290: dy +1; 0.5325 is not below 0.5: no exchange;
    // 0.7599, 0.6425, 0.6527 x 256 round to 195, 164, 167; floor(0.2956 x 3) + 1 = 1.
    EXPECT_EQ(car.x, -9);
    EXPECT_EQ(car.y, -9);
    EXPECT_EQ(car.dx, 0);
    EXPECT_EQ(car.dy, 1);
    EXPECT_EQ(static_cast<std::uint32_t>(car.colour), 0xFFC3A4A7u);
    EXPECT_EQ(car.speed, 1);
}

TEST(Spawn, TakesSevenDrawsAndFillsOnlyTheSlotOfTheCount) {
    game_reset(world);
    world.car_count = 3;
    spawn_car(world);
    EXPECT_DOUBLE_EQ(random_draw(world.random), nth_draw(7));
    EXPECT_EQ(world.cars[0].speed, 0);
    EXPECT_EQ(world.cars[1].speed, 0);
    EXPECT_NE(world.cars[2].speed, 0);
    EXPECT_EQ(world.cars[3].speed, 0);
}

TEST(Spawn, EveryCarOfAWarmUpFollowsTheSpawnRules) {
    game_reset(world);
    RandomSource draws;
    random_reset(draws, 0);
    for (std::int32_t n = 1; n <= kCarCapacity; ++n) {
        world.car_count = n;
        spawn_car(world);
        const double a = random_draw(draws), b = random_draw(draws), exchange = random_draw(draws);
        std::int32_t dx = 0, dy = a > b ? 1 : (a < b ? -1 : 0);
        if (exchange < 0.5) std::swap(dx, dy);
        std::int32_t rgb[3];
        for (std::int32_t& component : rgb) component = std::min(rounded_component(random_draw(draws)), 255);
        const std::int32_t speed = static_cast<std::int32_t>(std::floor(random_draw(draws) * 3)) + 1;
        const Car& car = world.cars[n - 1];
        ASSERT_EQ(car.x, -9) << "car " << n;
        ASSERT_EQ(car.y, -9) << "car " << n;
        ASSERT_EQ(car.dx, dx) << "car " << n;
        ASSERT_EQ(car.dy, dy) << "car " << n;
        ASSERT_EQ(static_cast<std::uint32_t>(car.colour),
                  0xFF000000u | static_cast<std::uint32_t>(rgb[0] << 16 | rgb[1] << 8 | rgb[2]))
            << "car " << n;
        ASSERT_EQ(car.speed, speed) << "car " << n;
    }
}

// A draw of 0.998046875 or more would round to 256; the component stays 255 and
// carries nothing into the byte above. Found in the seed-0 sequence and put in
// the place of each component in turn.
TEST(Spawn, ComponentOfADrawRoundingTo256IsKeptAt255) {
    const int high = first_draw_index([](RandomSource& r) { return random_draw(r) >= 0.998046875; }, 3);
    ASSERT_GE(high, 3);
    for (int component = 0; component < 3; ++component) {
        const int first = high - 3 - component;
        game_reset(world);
        world.car_count = 1;
        world.random.engine.discard(static_cast<unsigned long long>(first));
        spawn_car(world);
        const std::uint32_t colour = static_cast<std::uint32_t>(world.cars[0].colour);
        std::uint32_t expected = 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            const std::int32_t value = c == component ? 255 : rounded_component(nth_draw(first + 3 + c));
            expected |= static_cast<std::uint32_t>(value) << (16 - 8 * c);
        }
        EXPECT_EQ(colour, expected) << "component " << component;
    }
}

// Draws are multiples of 2^-32, so draw x 256 can fall exactly half-way
// between two whole numbers: those ties go to the even one.
TEST(Spawn, ColourComponentRoundsToNearestWithTiesToEven) {
    struct Case {
        double draw;
        std::int32_t component;
    };
    const Case cases[] = {
        {0.0, 0},
        {0.5 / 256, 0},              // 0.5 -> 0
        {1.5 / 256, 2},              // 1.5 -> 2
        {2.5 / 256, 2},              // 2.5 -> 2
        {194.5 / 256, 194},          // 194.5 -> 194
        {195.5 / 256, 196},          // 195.5 -> 196
        {(2.5 + 0x1p-24) / 256, 3},  // just past a tie rounds up
        {(3.5 - 0x1p-24) / 256, 3},  // just short of a tie rounds down
        {254.5 / 256, 254},          // 254.5 -> 254
        {255.4 / 256, 255},
        {255.5 / 256, 255},  // 255.5 would go to 256: kept at 255
        {1.0 - 0x1p-32, 255},
    };
    for (const Case& c : cases) EXPECT_EQ(colour_component(c.draw), c.component) << "draw x 256 = " << c.draw * 256;
}

TEST(Advance, CarSpawnedInAPassMovesInThatPass) {
    game_reset(world);
    game_pass(world, PassInput{});
    EXPECT_EQ(world.car_count, 1);
    EXPECT_EQ(world.cars[0].x, -9);
    EXPECT_EQ(world.cars[0].y, -8);
    game_pass(world, PassInput{});
    EXPECT_EQ(world.car_count, 2);
    EXPECT_EQ(world.cars[0].y, -7);
}

// Each car makes one unit move onto the intersection at (89, 89). The first two
// draws of seed 0 (0.3301, 0.3290) are not below 0.2: the car goes straight on,
// and only the leash can turn it.
TEST(Advance, LeashTurnsBackOnlyComponentsPointingAwayFromAFarPlayer) {
    struct Case {
        const char* what;
        Car car;
        std::int32_t player_x, player_y;
        std::int32_t dx, dy;
    };
    const Case cases[] = {
        {"801 right of the player, heading right", {88, 89, 1, 0, 0, 1}, 89 - 801, 89, -1, 0},
        {"801 right of the player, heading left", {90, 89, -1, 0, 0, 1}, 89 - 801, 89, -1, 0},
        {"800 right of the player, heading right", {88, 89, 1, 0, 0, 1}, 89 - 800, 89, 1, 0},
        {"801 left of the player, heading left", {90, 89, -1, 0, 0, 1}, 89 + 801, 89, 1, 0},
        {"801 left of the player, heading right", {88, 89, 1, 0, 0, 1}, 89 + 801, 89, 1, 0},
        {"800 left of the player, heading left", {90, 89, -1, 0, 0, 1}, 89 + 800, 89, -1, 0},
        {"601 below the player, heading down", {89, 88, 0, 1, 0, 1}, 89, 89 - 601, 0, -1},
        {"601 below the player, heading up", {89, 90, 0, -1, 0, 1}, 89, 89 - 601, 0, -1},
        {"600 below the player, heading down", {89, 88, 0, 1, 0, 1}, 89, 89 - 600, 0, 1},
        {"601 above the player, heading up", {89, 90, 0, -1, 0, 1}, 89, 89 + 601, 0, 1},
        {"600 above the player, heading up", {89, 90, 0, -1, 0, 1}, 89, 89 + 600, 0, -1},
        {"far below while heading right: dy stays 0", {88, 89, 1, 0, 0, 1}, 89, 89 - 5000, 1, 0},
        {"far right while heading down: dx stays 0", {89, 88, 0, 1, 0, 1}, 89 - 5000, 89, 0, 1},
        {"far right and below, heading right", {88, 89, 1, 0, 0, 1}, 89 - 5000, 89 - 5000, -1, 0},
        {"player at start, 882 off: first turning point", {872, -9, 1, 0, 0, 1}, -9, -9, -1, 0},
        {"player at start, 784 off: goes on", {774, -9, 1, 0, 0, 1}, -9, -9, 1, 0},
        {"player at start, 686 below: first turning point", {-9, 676, 0, 1, 0, 1}, -9, -9, 0, -1},
        {"player at start, 588 below: goes on", {-9, 578, 0, 1, 0, 1}, -9, -9, 0, 1},
    };
    for (const Case& c : cases) {
        reset_with_one_car(c.car, c.player_x, c.player_y, 0);
        advance_traffic(world);
        const Car& car = world.cars[0];
        EXPECT_EQ(car.x, c.car.x + c.car.dx) << c.what;
        EXPECT_EQ(car.y, c.car.y + c.car.dy) << c.what;
        EXPECT_EQ(car.dx, c.dx) << c.what;
        EXPECT_EQ(car.dy, c.dy) << c.what;
        EXPECT_DOUBLE_EQ(random_draw(world.random), nth_draw(2)) << c.what << ": two draws at the intersection";
    }
}

// A turn exchanges the components, keeping the sign; a reversal negates both.
// The draws that make each happen are found in the seed-0 sequence.
TEST(Advance, TurnAndReverseAtAnIntersection) {
    const int turn = first_draw_index([](RandomSource& r) { return random_draw(r) < 0.2; }, 0);
    const int reverse = first_draw_index(
        [](RandomSource& r) {
            const bool straight = random_draw(r) >= 0.2;
            return straight && random_draw(r) < 0.2;
        },
        0);
    ASSERT_GE(turn, 0);
    ASSERT_GE(reverse, 0);
    struct Case {
        const char* what;
        int skip;
        Car car;
        std::int32_t dx, dy;
        int draws;
    };
    const Case cases[] = {
        {"turn while heading right", turn, {88, 89, 1, 0, 0, 1}, 0, 1, 1},
        {"turn while heading left", turn, {90, 89, -1, 0, 0, 1}, 0, -1, 1},
        {"turn while heading up", turn, {89, 90, 0, -1, 0, 1}, -1, 0, 1},
        {"turn while heading down", turn, {89, 88, 0, 1, 0, 1}, 1, 0, 1},
        {"reverse while heading right", reverse, {88, 89, 1, 0, 0, 1}, -1, 0, 2},
        {"reverse while heading up", reverse, {89, 90, 0, -1, 0, 1}, 0, 1, 2},
    };
    for (const Case& c : cases) {
        reset_with_one_car(c.car, 89, 89, c.skip);
        advance_traffic(world);
        EXPECT_EQ(world.cars[0].dx, c.dx) << c.what;
        EXPECT_EQ(world.cars[0].dy, c.dy) << c.what;
        EXPECT_DOUBLE_EQ(random_draw(world.random), nth_draw(c.skip + c.draws)) << c.what;
    }
}

TEST(Advance, CarsBetweenIntersectionsTakeNoDraw) {
    // Car 1 crosses (89, 89) once in its 15 moves; car 2, on the lane at
    // y = 187, moves from x = 100 to 115 and meets none.
    reset_with_one_car({85, 89, 1, 0, 0, 3}, 89, 89, 0);
    world.car_count = 2;
    world.cars[1] = {100, 187, 1, 0, 0, 3};
    for (int pass = 0; pass < 5; ++pass) advance_traffic(world);
    EXPECT_EQ(world.cars[0].x, 85 + 15);
    EXPECT_EQ(world.cars[1].x, 115);
    EXPECT_DOUBLE_EQ(random_draw(world.random), nth_draw(2));
}

// The traffic step against the rules applied one pixel at a time, side by
// side, on cars of every kind the game makes: along either axis in either
// sense, at every speed, anywhere along their lanes, beyond -98000 too, with a
// player that wanders and jumps so the leash acts. Now and then a car is
// moved by hand, as a test or a tool may: the traffic must take it as it
// finds it.
TEST(Advance, MatchesTheOnePixelAtATimeRulesOverThousandsOfPasses) {
    RandomSource setup;
    random_reset(setup, 20261222);
    const auto pick = [&setup](std::int32_t n) {
        return static_cast<std::int32_t>(std::floor(random_draw(setup) * n));
    };
    // A lane line within 20 cells of base.
    const auto lane = [&pick](std::int32_t base) { return base - grid_offset(base) + 89 + 98 * (pick(41) - 20); };
    const auto unit = [&pick]() { return pick(2) * 2 - 1; };
    const auto any_car = [&](std::int32_t n) {
        const std::int32_t base = pick(5) == 0 ? -98000 - 2000 : 0;
        const std::int32_t speed = 1 + pick(3);
        const std::int32_t colour = static_cast<std::int32_t>(0xFF000000u | static_cast<std::uint32_t>(n));
        if (pick(2) == 0) return Car{base + pick(4000) - 2000, lane(base), unit(), 0, colour, speed};
        return Car{lane(base), base + pick(4000) - 2000, 0, unit(), colour, speed};
    };

    game_reset(world);
    constexpr std::int32_t kCars = 400;
    world.car_count = kCars;
    for (std::int32_t n = 1; n <= kCars; ++n) world.cars[n - 1] = any_car(n);
    random_reset(world.random, 0);
    reference_world = world;

    for (int pass = 1; pass <= 3000; ++pass) {
        const std::int32_t jump = pick(50) == 0 ? 3000 : 3;
        world.player_x += pick(2 * jump + 1) - jump;
        world.player_y += pick(2 * jump + 1) - jump;
        if (pick(200) == 0) world.player_x = world.player_y = -98000 - 1500;
        reference_world.player_x = world.player_x;
        reference_world.player_y = world.player_y;
        if (pick(10) == 0) {
            const std::int32_t n = 1 + pick(kCars);
            Car& car = world.cars[n - 1];
            switch (pick(3)) {
                case 0: car = any_car(n); break;  // anywhere else
                case 1:                           // reversed where it stands
                    car.dx = -car.dx;
                    car.dy = -car.dy;
                    break;
                default: car.speed = car.speed % 3 + 1; break;  // faster or slower
            }
            reference_world.cars[n - 1] = car;
        }

        advance_traffic(world);
        reference_advance(reference_world);
        for (std::int32_t n = 1; n <= kCars; ++n) {
            const Car& got = world.cars[n - 1];
            const Car& want = reference_world.cars[n - 1];
            ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                << "pass " << pass << " car " << n << ": got " << got.x << " " << got.y << " " << got.dx << " "
                << got.dy << ", want " << want.x << " " << want.y << " " << want.dx << " " << want.dy;
        }
        ASSERT_TRUE(world.random.engine == reference_world.random.engine) << "draws differ after pass " << pass;
    }
}

// The game's own warm-up and first running passes, spawn included, against
// the same rules, with the player walking off so cars are leashed behind it.
TEST(Advance, WarmUpMatchesTheOnePixelAtATimeRules) {
    game_reset(world);
    game_reset(reference_world);
    for (int pass = 1; pass <= 4500; ++pass) {
        if (world.car_count < kCarCapacity) {
            ++world.car_count;
            spawn_car(world);
            ++reference_world.car_count;
            spawn_car(reference_world);
        }
        advance_traffic(world);
        reference_advance(reference_world);
        world.player_x += 2;
        world.player_y += pass % 3 == 0 ? 1 : 0;
        reference_world.player_x = world.player_x;
        reference_world.player_y = world.player_y;
        if (pass % 100 == 0 || pass > 4400) {
            ASSERT_EQ(std::memcmp(world.cars, reference_world.cars, sizeof world.cars), 0) << "pass " << pass;
            ASSERT_TRUE(world.random.engine == reference_world.random.engine) << "pass " << pass;
        }
    }
}
