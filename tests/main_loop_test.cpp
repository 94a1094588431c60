#include "platform/main_loop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/display_headless.h"

namespace {

MainLoop loop;
Canvas canvas;
Frame expected;

bool all_black(const Frame& frame) {
    for (const auto& row : frame.pixels) {
        for (const std::uint32_t pixel : row) {
            if (pixel != kFrameBlack) return false;
        }
    }
    return true;
}

}  // namespace

// A start opens the display on the start values and names the window,
// whatever an earlier run left: the world, the keys typed, the frame.
TEST(MainLoop, StartOpensABlackDisplayNamedForTheGameOnTheStartValues) {
    ASSERT_EQ(main_loop_start(loop), 0);
    for (int pass = 1; pass <= 4100; ++pass) main_loop_pass(loop, kHeldRight);
    key_queue_push(loop.keys, key_character('a'));
    display_close();
    EXPECT_FALSE(headless_is_open());

    ASSERT_EQ(main_loop_start(loop), 0);
    EXPECT_TRUE(headless_is_open());
    EXPECT_STREQ(headless_title(), "Find the Rizidi in San Francisco to meet the Duvezeziz Community!");
    EXPECT_EQ(loop.frame, &headless_frame());
    EXPECT_TRUE(all_black(*loop.frame));
    EXPECT_EQ(loop.frames_drawn, 0);
    EXPECT_EQ(loop.world.car_count, 0);
    EXPECT_EQ(loop.world.player_x, -9);
    EXPECT_EQ(key_queue_pop(loop.keys).length, 0);
    display_close();
}

// Only the passes that ask for a frame draw one, and each is the world's
// frame as a canvas of its own draws it; the held directions move the player.
TEST(MainLoop, DrawsTheFrameOfEachPassThatShowsOne) {
    ASSERT_EQ(main_loop_start(loop), 0);
    for (int pass = 1; pass <= 3999; ++pass) ASSERT_EQ(main_loop_pass(loop, kHeldRight), AfterPass::next_pass);
    EXPECT_EQ(loop.frames_drawn, 0);
    EXPECT_TRUE(all_black(*loop.frame)) << "the warm-up draws nothing";
    for (int pass = 4000; pass <= 4300; ++pass) {
        ASSERT_EQ(main_loop_pass(loop, pass < 4200 ? kHeldRight : 0), AfterPass::show_frame);
        ASSERT_EQ(loop.frames_drawn, pass - 3999);
        if (pass == 4000 || pass == 4199 || pass == 4300) {
            game_draw(loop.world, canvas, expected);
            EXPECT_EQ(std::memcmp(loop.frame, &expected, sizeof expected), 0) << "pass " << pass;
        }
    }
    EXPECT_EQ(loop.world.player_x, -9 + 2 * 4199);
    display_close();
}

TEST(Title, KeepsItsFirst127Characters) {
    const std::string long_title(300, 'x');
    EXPECT_EQ(std::string(title_of(long_title.c_str()).text), long_title.substr(0, 127));
    EXPECT_EQ(std::string(title_of(long_title.substr(0, 127).c_str()).text), long_title.substr(0, 127));
    EXPECT_STREQ(title_of("short").text, "short");
    EXPECT_STREQ(title_of("").text, "");
}
