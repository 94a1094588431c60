#include "game/frame_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/font8x8.h"
#include "game/game.h"
#include "game/world.h"
#include "platform/display.h"
#include "platform/main_loop.h"

namespace {

WorldState world;
Canvas canvas;
Frame frame;
MainLoop loop;
std::uint32_t expected[kScreenHeight][kScreenWidth];

std::int64_t floor_offset(std::int64_t v) { return ((v % 98) + 98) % 98; }

void paint(std::int64_t x, std::int64_t y, std::uint32_t colour) {
    if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) expected[y][x] = colour;
}

// The frame the camera should see, composed from the world itself rather than
// from the drawing loops: every block of the grid has its outline, the label
// lies under the outlines, the cars over them in slot order, the player on top.
void compose_expected_frame(const WorldState& w) {
    const std::int64_t cx = w.camera_x, cy = w.camera_y;
    for (std::int64_t y = 0; y < kScreenHeight; ++y) {
        for (std::int64_t x = 0; x < kScreenWidth; ++x) {
            const std::int64_t wx = x + cx, wy = y + cy;
            std::uint32_t colour = 0xFF000000;
            const std::int64_t label_column = wx - 28, label_row = wy - 32;
            if (label_row >= 0 && label_row < 8 && label_column >= 0 && label_column < 24) {
                const std::uint8_t glyph_row = kFont8x8[static_cast<std::uint8_t>("VAD"[label_column / 8])][label_row];
                if (glyph_row & (0x80 >> (label_column % 8))) colour = 0xFF88FF88;
            }
            const std::int64_t ox = floor_offset(wx), oy = floor_offset(wy);
            if (ox < 80 && oy < 80 && (ox == 0 || ox == 79 || oy == 0 || oy == 79)) colour = 0xFF8888FF;
            expected[y][x] = colour;
        }
    }
    for (std::int32_t slot = 1; slot <= w.car_count; ++slot) {
        const Car& car = w.cars[slot - 1];
        const auto colour = static_cast<std::uint32_t>(car.colour);
        paint(car.x - cx, car.y - cy, colour);
        paint(car.x - cx + car.dx, car.y - cy + car.dy, colour);
    }
    const int half_widths[] = {4, 4, 3, 2, 1};
    for (int row = -4; row <= 4; ++row) {
        for (int column = -half_widths[std::abs(row)]; column <= half_widths[std::abs(row)]; ++column) {
            paint(std::int64_t{w.player_x} - cx + column, std::int64_t{w.player_y} - cy + row, 0xFFFFFF9B);
        }
    }
}

void expect_frame_as_composed(const Frame& frame, const WorldState& w, const std::string& what) {
    compose_expected_frame(w);
    int differences = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            if (frame.pixels[y][x] != expected[y][x] && ++differences <= 5) {
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex << frame.pixels[y][x]
                              << ", want " << expected[y][x];
            }
        }
    }
    EXPECT_EQ(differences, 0) << what;
}

void expect_drawn_frame_as_composed(const std::string& what) { expect_frame_as_composed(frame, world, what); }

int count_colour(std::uint32_t colour) {
    return static_cast<int>(
        std::count(&frame.pixels[0][0], &frame.pixels[0][0] + kScreenWidth * kScreenHeight, colour));
}

}  // namespace

TEST(FrameRender, StartViewHasOutlinesLabelAndPlayerWhereTheyBelong) {
    game_reset(world);
    game_draw(world, canvas, frame);
    expect_drawn_frame_as_composed("start view");

    // The label's top-left at screen (428, 332): the first row of "V" is 0xCC.
    EXPECT_EQ(frame.pixels[332][428], kLabelColour);
    EXPECT_EQ(frame.pixels[332][430], 0xFF000000u);
    EXPECT_EQ(frame.pixels[332][428 + 23], 0xFF000000u);
    // The player's centre at (391, 291), 57 pixels, in the street clear of any outline.
    EXPECT_EQ(frame.pixels[291][391], kPlayerColour);
    EXPECT_EQ(count_colour(kPlayerColour), 57);
    // Of the 80 outlines the loops run over (bx -490..392, by -392..294), those of
    // the first column and row lie wholly off the screen: 9 x 7 show, each with
    // its top-left corner at (bx + 400, by + 300) and its inside untouched.
    for (int bx = -392; bx <= 392; bx += 98) {
        for (int by = -294; by <= 294; by += 98) {
            const int left = bx + 400, top = by + 300;
            EXPECT_EQ(frame.pixels[top][left], kBlockColour) << "outline at " << bx << "," << by;
            EXPECT_EQ(frame.pixels[top + 1][left + 1], 0xFF000000u) << "inside the outline at " << bx << "," << by;
            EXPECT_EQ(frame.pixels[top][left - 1], 0xFF000000u) << "left of the outline at " << bx << "," << by;
            if (top + 79 < 600 && left + 79 < 800) {
                EXPECT_EQ(frame.pixels[top + 79][left + 79], kBlockColour) << "outline at " << bx << "," << by;
            }
        }
    }
}

TEST(FrameRender, CarsAreTwoPixelsInTheirOwnColourClippedAtTheEdges) {
    game_reset(world);
    const std::int32_t cx = world.camera_x, cy = world.camera_y;
    struct Placed {
        const char* what;
        std::int32_t screen_x, screen_y, dx, dy;
        std::uint32_t colour;
    };
    const Placed placed[] = {
        {"head on the last column heading right", 799, 100, 1, 0, 0xFF112233},
        {"head on the first column heading left", 0, 150, -1, 0, 0xFF223344},
        {"head above the screen heading down", 400, -1, 0, 1, 0xFF334455},
        {"on the bottom row heading up", 500, 599, 0, -1, 0xFF445566},
        {"far off the screen", -5000, 7000, 1, 0, 0xFF556677},
        {"over an outline", 420, 300, 1, 0, 0xFF667788},
        {"under a later car", 600, 200, 0, 1, 0xFF778899},
        {"over an earlier car", 600, 201, 0, 1, 0xFF8899AA},
        {"under the player", 391, 291, 1, 0, 0xFF99AABB},
        {"alpha kept as given", 650, 450, -1, 0, 0x12345678},
        {"standing still", 700, 500, 0, 0, 0xFFAABBCC},
        {"on the bottom-right corner heading down", 799, 599, 0, 1, 0xFFBBCCDD},
    };
    world.car_count = 0;
    for (const Placed& p : placed) {
        Car& car = world.cars[world.car_count++];
        car = {p.screen_x + cx, p.screen_y + cy, p.dx, p.dy, static_cast<std::int32_t>(p.colour), 1};
    }
    game_draw(world, canvas, frame);
    expect_drawn_frame_as_composed("cars at the start view");
    EXPECT_EQ(frame.pixels[100][799], 0xFF112233u);
    EXPECT_EQ(frame.pixels[0][400], 0xFF334455u);
    EXPECT_EQ(count_colour(0xFF334455), 1);
    EXPECT_EQ(count_colour(0xFF445566), 2);
    EXPECT_EQ(count_colour(0xFF556677), 0);
    EXPECT_EQ(count_colour(0xFF778899), 1);
    EXPECT_EQ(count_colour(0xFF8899AA), 2);
    EXPECT_EQ(count_colour(0xFF99AABB), 0);
    EXPECT_EQ(count_colour(0x12345678), 2);
    EXPECT_EQ(count_colour(0xFFAABBCC), 1);
}

// A car is two pixels, so only one whose head lies within a pixel of the
// screen shows on it: heads just inside, on and just beyond every edge, in
// each direction, each on a row or column of its own.
TEST(FrameRender, CarsAtTheEdgesShowJustThePixelsOnTheScreen) {
    game_reset(world);
    const std::int32_t cx = world.camera_x, cy = world.camera_y;
    const std::int32_t directions[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    const std::int32_t across[] = {-3, -2, -1, 0, 1, 798, 799, 800, 801, 802};
    const std::int32_t down[] = {-3, -2, -1, 0, 1, 598, 599, 600, 601, 602};
    world.car_count = 0;
    auto place = [&](std::int32_t screen_x, std::int32_t screen_y, const std::int32_t(&direction)[2]) {
        Car& car = world.cars[world.car_count];
        car = {screen_x + cx,
               screen_y + cy,
               direction[0],
               direction[1],
               static_cast<std::int32_t>(0xFF100000u + static_cast<std::uint32_t>(world.car_count)),
               1};
        ++world.car_count;
    };
    int line = 0;
    for (const auto& direction : directions) {
        for (const std::int32_t x : across) place(x, 20 + 12 * line++, direction);
    }
    line = 0;
    for (const auto& direction : directions) {
        for (const std::int32_t y : down) place(20 + 15 * line++, y, direction);
    }
    for (const auto& direction : directions) {
        place(-1, -1, direction);
        place(800, 600, direction);
    }
    game_draw(world, canvas, frame);
    expect_drawn_frame_as_composed("cars at the edges");
    EXPECT_EQ(count_colour(0xFF100000u + 2), 1);  // head at x -1 heading right: only the pixel ahead
    EXPECT_EQ(count_colour(0xFF100000u + 7), 0);  // head at x 800 heading right
}

TEST(FrameRender, EveryVisibleBlockIsOutlinedWhereverTheCameraIs) {
    struct Case {
        std::int32_t camera_x, camera_y;
    };
    const Case cases[] = {
        {-400, -300},   {0, 0},           {-401, -301},     {-1, -1},         {97, 97},   {98, 98},
        {98000, 98005}, {-98050, -98001}, {-98000, -98098}, {-123457, 54321}, {-20, -30}, {1000003, -700001},
    };
    for (const Case& c : cases) {
        game_reset(world);
        world.camera_x = c.camera_x;
        world.camera_y = c.camera_y;
        world.player_x = c.camera_x + 391;
        world.player_y = c.camera_y + 291;
        game_draw(world, canvas, frame);
        expect_drawn_frame_as_composed("camera " + std::to_string(c.camera_x) + "," + std::to_string(c.camera_y));
    }
}

// The game's own frames after the warm-up, with the player walking off so the
// camera moves, against the view composed from the world they leave.
TEST(FrameRender, GameFramesMatchTheWorldTheyShow) {
    ASSERT_EQ(main_loop_start(loop), 0);
    for (int pass = 1; pass <= 4000; ++pass) main_loop_pass(loop, kHeldRight | kHeldDown);
    EXPECT_EQ(loop.frames_drawn, 1);
    expect_frame_as_composed(*loop.frame, loop.world, "pass 4000");
    for (int pass = 4001; pass <= 4300; ++pass) main_loop_pass(loop, kHeldRight);
    EXPECT_NE(loop.world.camera_x, -400);
    expect_frame_as_composed(*loop.frame, loop.world, "pass 4300");
    display_close();
}
