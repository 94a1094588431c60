/*
 * Drives the display calls and reads back through the headless queries what they left behind:
 * whether it is open, its pixels, frames shown, title and held keys. The display calls take no
 * handle, so the tests share one display. Tests that use it therefore open it at 800 by 600
 * themselves and close it at the end, and a frame is whatever lies between a lock and its matching
 * unlock.
 */
#include "platform/display_headless.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/display.h"

TEST(HeadlessDisplay, OpensOnlyAt800By600AndStartsBlack) {
    struct Case {
        int width, height;
        bool opens;
    };
    const Case cases[] = {{800, 600, true}, {640, 480, false}, {800, 599, false}, {0, 0, false}, {-800, -600, false}};
    for (const Case& c : cases) {
        // Each size starts from a closed display, so an open left by the previous case cannot pass
        // for this one's result.
        display_close();
        EXPECT_EQ(display_open(c.width, c.height, 32, DisplayMode::windowed), c.opens) << c.width << "x" << c.height;
        EXPECT_EQ(headless_is_open(), c.opens) << c.width << "x" << c.height;
    }
    ASSERT_TRUE(display_open(800, 600, 32, DisplayMode::windowed));
    // Leaves white pixels behind before closing, so the black checked below has to come from the
    // second opening and not from a buffer nobody drew in.
    display_lock();
    display_fill_circle(10, 10, 4, 0xFFFFFFFF);
    display_unlock_all_lines();
    display_close();
    ASSERT_TRUE(display_open(800, 600, 32, DisplayMode::windowed));
    const Frame& frame = headless_frame();
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(frame.pixels[y][x], 0xFF000000u) << x << "," << y;
    }
    display_close();
}

TEST(HeadlessDisplay, OnlyTheOutermostUnlockShowsAFrame) {
    ASSERT_TRUE(display_open(800, 600, 32, DisplayMode::windowed));
    // A stray unlock must not disturb the nesting either: if it took a count to -1, the two locks
    // below would raise it only to 1 and the inner unlock would already show a frame.
    display_unlock_all_lines();
    EXPECT_EQ(headless_frames_shown(), 0) << "an unlock without a lock";
    display_lock();
    display_lock();
    display_unlock_all_lines();
    EXPECT_EQ(headless_frames_shown(), 0) << "inner unlock";
    display_unlock_all_lines();
    EXPECT_EQ(headless_frames_shown(), 1) << "outer unlock";
    display_lock();
    display_unlock_all_lines();
    EXPECT_EQ(headless_frames_shown(), 2);
    display_close();
}

TEST(HeadlessDisplay, TitleKeepsItsFirst127Characters) {
    ASSERT_TRUE(display_open(800, 600, 32, DisplayMode::windowed));
    const std::string long_title(300, 'x');
    display_set_title(long_title.c_str());
    EXPECT_EQ(std::string(headless_title()), long_title.substr(0, 127));
    // A shorter title after the long one must leave none of the old x's behind.
    display_set_title("short");
    EXPECT_STREQ(headless_title(), "short");
    display_close();
}

TEST(HeadlessDisplay, KeysHeldAndReleasedByScanCode) {
    ASSERT_TRUE(display_open(800, 600, 32, DisplayMode::windowed));
    for (int code : {72, 80, 75, 77}) EXPECT_FALSE(display_key_down(code)) << code;
    headless_set_key_down(77, true);
    EXPECT_TRUE(display_key_down(77));
    EXPECT_FALSE(display_key_down(75));
    // -1 and 128 lie just outside the codes 0 to 127, the others far outside; setting one must not
    // make it read as held.
    for (int code : {-1, 128, 100000, -100000}) {
        headless_set_key_down(code, true);
        EXPECT_FALSE(display_key_down(code)) << code;
    }
    headless_release_all_keys();
    EXPECT_FALSE(display_key_down(77));
    // Opened again without a close in between, so the release is the opening's own doing.
    headless_set_key_down(72, true);
    ASSERT_TRUE(display_open(800, 600, 32, DisplayMode::windowed));
    EXPECT_FALSE(display_key_down(72)) << "opening releases every key";
    display_close();
}

// The facility's rules, which a debug build checks: inside a frame only
// drawing and the key queries, and drawing only inside a frame. In a window,
// opening, closing or naming it inside a frame would wait forever for the
// thread that serves the window, which waits for the frame.
TEST(HeadlessDisplayDeathTest, ADebugBuildStopsAtCallsOutsideTheRules) {
#ifdef NDEBUG
    GTEST_SKIP() << "only a debug build checks the rules";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_TRUE(display_open(800, 600, 32, DisplayMode::windowed));
    const char* const inside = "only drawing and the key queries happen between display_lock and the unlock";
    // The lock is taken inside the death statement, which runs in a child process. The parent
    // therefore stays outside a frame, and each statement has to lock for itself.
    EXPECT_DEATH((display_lock(), display_open(800, 600, 32, DisplayMode::windowed)), inside);
    EXPECT_DEATH((display_lock(), display_set_title("title")), inside);
    EXPECT_DEATH((display_lock(), display_pause(10)), inside);
    EXPECT_DEATH((display_lock(), display_close()), inside);
    const char* const outside = "drawing happens between display_lock and display_unlock_all_lines";
    EXPECT_DEATH(display_clear(), outside);
    EXPECT_DEATH(display_line(1, 1, 2, 2, 0xFFFFFFFF), outside);
    EXPECT_DEATH(display_reuse_background(1), outside);
    display_lock();
    EXPECT_FALSE(display_key_down(72)) << "the key queries are allowed in a frame";
    EXPECT_EQ(display_next_key().length, 0);
    display_clear();
    display_unlock_all_lines();
    display_close();
#endif
}
