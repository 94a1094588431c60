/*
 * Checks the drawing routines for clearing, lines, boxes, filled circles and text down to the
 * single pixel, on the screen, across its edges and at the ends of the 32-bit range. The tests
 * paint the one shared frame with a background, draw in another colour, then compare the frame
 * with a shape worked out here by definition instead of by the routine's own method. The
 * background must be painted again before a new shape, or pixels of the last one would be counted
 * too; only the reversed random line is drawn over its forerunner on purpose.
 */
#include "game/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "game/font8x8.h"

namespace {

constexpr std::uint32_t kBackground = 0x12345678;  // not black, so untouched pixels show
// The two ends of the range, where coordinate sums and differences no longer fit 32 bits: kMax -
// kMin is 4294967295.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

Frame frame;

void fill_background() {
    // Walks the rows as one run of pixels, which relies on each row following the last without a
    // gap.
    std::fill(&frame.pixels[0][0], &frame.pixels[0][0] + kScreenWidth * kScreenHeight, kBackground);
}

// Takes 64-bit values so that reference coordinates far off the screen are tested before they are
// narrowed to int.
bool on_screen(std::int64_t x, std::int64_t y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

// Compares the whole frame with what `expected(x, y)` says each pixel holds;
// reports the first few differences.
template <typename Expected>
void expect_frame(const Expected& expected, const std::string& what) {
    int differences = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const std::uint32_t want = expected(x, y);
            // The counter goes up only on a mismatch, since && stops at an equal pixel. Twelve
            // wrong pixels thus give five detailed messages, and the check after the loops reports
            // all twelve.
            if (frame.pixels[y][x] != want && ++differences <= 5) {
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex << frame.pixels[y][x]
                              << ", want " << want;
            }
        }
    }
    EXPECT_EQ(differences, 0) << what;
}

int count_colour(std::uint32_t colour) {
    return static_cast<int>(
        std::count(&frame.pixels[0][0], &frame.pixels[0][0] + kScreenWidth * kScreenHeight, colour));
}

// The line by its definition: one pixel for every step along the longer axis,
// ends included, each the pixel nearest the true line (a tie goes away from
// the start). Only its on-screen pixels are listed, found from the screen's
// range of the longer axis, so a line of any length is cheap.
std::vector<std::pair<int, int>> reference_line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    std::vector<std::pair<int, int>> pixels;
    const std::int64_t dx = x2 - x1, dy = y2 - y1;
    // Equal lengths count as x-major. On a perfect diagonal either choice yields the same pixels.
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t major = x_major ? std::llabs(dx) : std::llabs(dy);
    // A line of no length is a single point, and must leave here because the division below is by
    // twice the length.
    if (major == 0) {
        if (on_screen(x1, y1)) pixels.emplace_back(x1, y1);
        return pixels;
    }
    const std::int64_t step = (x_major ? dx : dy) > 0 ? 1 : -1;
    const std::int64_t minor = x_major ? dy : dx;
    const std::int64_t screen_extent = x_major ? kScreenWidth : kScreenHeight;
    for (std::int64_t m = 0; m < screen_extent; ++m) {
        // Turns a screen coordinate into the number of steps from the start, whichever way the
        // line runs. Values below 0 or above the length lie beyond its ends.
        const std::int64_t i = (m - (x_major ? x1 : y1)) * step;
        if (i < 0 || i > major) continue;
        // Rounds i * |minor| / major to the nearest whole number, halves upward. From 0,0 to 5,2,
        // step 3 gives (12 + 5) / 10 = 1 and step 4 gives (16 + 5) / 10 = 2. Between extreme ends
        // the product nears 2 to the 65th, more than 64 bits hold.
        const __int128 offset = (static_cast<__int128>(2) * i * std::llabs(minor) + major) / (2 * major);
        // The sign is put back after rounding the magnitude, so a tie moves away from the start on
        // falling lines just as on rising ones.
        const std::int64_t minor_at = (x_major ? y1 : x1) + (minor < 0 ? -1 : 1) * static_cast<std::int64_t>(offset);
        const std::int64_t x = x_major ? m : minor_at, y = x_major ? minor_at : m;
        // The loop bounds only the longer axis, so the other coordinate may still be off the
        // screen.
        if (on_screen(x, y)) pixels.emplace_back(static_cast<int>(x), static_cast<int>(y));
    }
    return pixels;
}

// The frame shows exactly these pixels in the colour, over the background.
void expect_only_pixels(const std::vector<std::pair<int, int>>& pixels, std::uint32_t colour, const std::string& what) {
    // The three checks together prove an exact match: every listed pixel has the colour, the count
    // leaves no room for extras, and nothing but colour and background remains. This needs a list
    // without duplicates, all of it on the screen, and a colour other than the background. A
    // failure ends this helper only, and the calling test goes on.
    for (const auto& [x, y] : pixels) {
        ASSERT_EQ(frame.pixels[y][x], colour) << what << ": pixel " << x << "," << y;
    }
    ASSERT_EQ(count_colour(colour), static_cast<int>(pixels.size())) << what;
    ASSERT_EQ(count_colour(colour) + count_colour(kBackground), kScreenWidth * kScreenHeight) << what;
}

std::string line_name(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    return "line " + std::to_string(x1) + "," + std::to_string(y1) + " to " + std::to_string(x2) + "," +
           std::to_string(y2);
}

}  // namespace

TEST(FrameClear, SetsEveryPixelBlack) {
    // Painting first makes sure the black counted below comes from frame_clear.
    fill_background();
    frame_clear(frame);
    EXPECT_EQ(count_colour(kFrameBlack), kScreenWidth * kScreenHeight);
}

TEST(FrameLine, SmallLinesPixelByPixel) {
    struct Pixel {
        int x, y;
    };
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
        int count;
        // Six is the longest list, the shallow line's. Shorter ones leave the rest zero, so count
        // says how many are meant.
        Pixel pixels[6];
    };
    const Case cases[] = {
        {"single pixel", 5, 7, 5, 7, 1, {{5, 7}}},
        {"horizontal, both ends", 2, 3, 5, 3, 4, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {"horizontal reversed", 5, 3, 2, 3, 4, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {"vertical", 4, 1, 4, 3, 3, {{4, 1}, {4, 2}, {4, 3}}},
        {"two pixels, a car heading left", 10, 10, 9, 10, 2, {{10, 10}, {9, 10}}},
        {"diagonal", 0, 0, 3, 3, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"anti-diagonal", 3, 0, 0, 3, 4, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
        // Steep: at y = 1 the true x is 1/3, at y = 2 it is 2/3.
        {"steep", 0, 0, 1, 3, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {"steep reversed", 1, 3, 0, 0, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        // Shallow: true y at x = 1..4 is 0.4, 0.8, 1.2, 1.6.
        {"shallow", 0, 0, 5, 2, 6, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
    };
    for (const Case& c : cases) {
        fill_background();
        frame_line(frame, c.x1, c.y1, c.x2, c.y2, 0x01020304);
        // The count catches surplus pixels, which the loop over the listed ones would not see.
        EXPECT_EQ(count_colour(0x01020304), c.count) << c.what;
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(frame.pixels[c.pixels[i].y][c.pixels[i].x], 0x01020304u)
                << c.what << ": pixel " << c.pixels[i].x << "," << c.pixels[i].y;
        }
    }
}

// Lines wholly on the screen: one pixel per step of the longer axis, ends
// included, each within half a pixel of the true line. The pixel set is the
// reference's, and reversing a line without ties changes nothing.
TEST(FrameLine, RandomLinesOnTheScreenAreBresenhamLines) {
    // A fixed start gives the same lines on every run. The unsigned arithmetic wraps by
    // definition, and the shift drops the low bits, which repeat soonest in such a generator.
    std::uint32_t state = 12345;
    const auto next = [&state](int n) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(n));
    };
    for (int line = 0; line < 300; ++line) {
        const int x1 = next(kScreenWidth), y1 = next(kScreenHeight);
        // Every third line is short, its far end within three pixels of the near one each way.
        // That end may fall off the screen, in which case the line is skipped, so fewer than 300
        // may be drawn.
        const int x2 = line % 3 == 0 ? x1 + next(7) - 3 : next(kScreenWidth);
        const int y2 = line % 3 == 0 ? y1 + next(7) - 3 : next(kScreenHeight);
        if (!on_screen(x2, y2)) continue;
        fill_background();
        frame_line(frame, x1, y1, x2, y2, 0xFFABCDEF);
        const std::int64_t dx = x2 - x1, dy = y2 - y1;
        const bool x_major = std::llabs(dx) >= std::llabs(dy);
        const std::int64_t major = std::max(std::llabs(dx), std::llabs(dy));
        ASSERT_EQ(count_colour(0xFFABCDEF), major + 1) << x1 << "," << y1 << " " << x2 << "," << y2;
        ASSERT_EQ(frame.pixels[y1][x1], 0xFFABCDEFu);
        ASSERT_EQ(frame.pixels[y2][x2], 0xFFABCDEFu);
        const std::vector<std::pair<int, int>> pixels = reference_line(x1, y1, x2, y2);
        expect_only_pixels(pixels, 0xFFABCDEF, line_name(x1, y1, x2, y2));
        for (const auto& [x, y] : pixels) {
            // A single point has no direction to measure a distance from.
            if (major == 0) break;
            // Within half a pixel of the true line: |minor - true minor| <= 1/2, in whole numbers.
            const std::int64_t along = x_major ? x - x1 : y - y1;
            const std::int64_t minor = x_major ? y - y1 : x - x1;
            const std::int64_t slope_minor = x_major ? dy : dx;
            const std::int64_t major_signed = x_major ? dx : dy;
            // Multiplying by the longer axis's length avoids division. On 0,0 to 5,2 the pixel 3,1
            // gives 2 * |1 * 5 - 3 * 2| = 2, within 5, while 1,1 would give 2 * |1 * 5 - 1 * 2| =
            // 6 and fail.
            ASSERT_LE(std::llabs(2 * (minor * major_signed - along * slope_minor)), std::llabs(major_signed))
                << line_name(x1, y1, x2, y2) << " at " << x << "," << y;
        }
        // Odd lengths along the longer axis have no ties.
        if (major % 2 == 1) {
            // Drawn over the first line without repainting: if none of the old colour is left and
            // the count agrees, both cover the same pixels. An even length can differ: 0,0 to 2,1
            // passes through 1,1, but 2,1 to 0,0 passes through 1,0.
            frame_line(frame, x2, y2, x1, y1, 0xFF000001);
            ASSERT_EQ(count_colour(0xFF000001), major + 1) << "reversed " << x1 << "," << y1 << " " << x2 << "," << y2;
            ASSERT_EQ(count_colour(0xFFABCDEF), 0) << "reversed " << x1 << "," << y1 << " " << x2 << "," << y2;
        }
    }
}

// Ends far off the screen: the clipped line shows exactly the pixels of the
// same line walked in full.
TEST(FrameLine, ClippedLinesShowThePixelsOfTheWholeLine) {
    struct Case {
        int x1, y1, x2, y2;
    };
    // Several lines appear in both directions, as ties depend on the start. Clipping must keep the
    // whole line's rounding, since starting afresh from a rounded point at the edge could choose
    // other pixels. The lines at y = -1 and x = -1 run just outside, so their reference is empty
    // and nothing may be drawn.
    const Case cases[] = {
        {-5000, 123, 6000, 477}, {6000, 477, -5000, 123},    {-300, -200, 1100, 800},
        {1100, 800, -300, -200}, {400, -5000, 417, 6000},    {-1000, 599, 1799, 0},
        {-3, -3, 5, 5},          {-20, 300, 900, 301},       {799, -9000, 0, 9000},
        {100, -1, 300, -1},      {-7777, -3333, 9999, 4444}, {-1, 0, -1, 599},
        {800, 300, 799, 300},    {412, 300, 412 + 1, 300},   {-100000, 200, 100000, 400},
    };
    for (const Case& c : cases) {
        fill_background();
        frame_line(frame, c.x1, c.y1, c.x2, c.y2, 0x80FF00FF);
        expect_only_pixels(reference_line(c.x1, c.y1, c.x2, c.y2), 0x80FF00FF, line_name(c.x1, c.y1, c.x2, c.y2));
    }
}

// A car is a line of one or two pixels: every such line with its first end
// near an edge, in each of the eight directions and standing still, shows
// just the pixels that lie on the screen.
TEST(FrameLine, ShortLinesAtTheEdgesShowTheirPixelsOnTheScreen) {
    constexpr int w = kScreenWidth;
    constexpr int h = kScreenHeight;
    // From three pixels outside one edge to three past the last pixel at the other, with one value
    // well inside. The 121 starts and nine steps make 1089 lines. Starting at x = -1 with dx = 1,
    // for example, only the second pixel may show.
    const int near_x[] = {-3, -2, -1, 0, 1, 400, w - 2, w - 1, w, w + 1, w + 2};
    const int near_y[] = {-3, -2, -1, 0, 1, 300, h - 2, h - 1, h, h + 1, h + 2};
    for (int x1 : near_x) {
        for (int y1 : near_y) {
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    fill_background();
                    frame_line(frame, x1, y1, x1 + dx, y1 + dy, 0xFF00FF00);
                    expect_only_pixels(reference_line(x1, y1, x1 + dx, y1 + dy), 0xFF00FF00,
                                       line_name(x1, y1, x1 + dx, y1 + dy));
                }
            }
        }
    }
}

TEST(FrameLine, ExtremeEndsNeitherCrashNorDrawOffTheLine) {
    // Paired with the far ends below, these make 1024 lines, many of them longer than a 32-bit
    // difference can hold. The reference stays quick because it walks the screen and not the line.
    const std::int32_t values[] = {kMin, kMin + 1, -1, 0, 599, 799, kMax - 1, kMax};
    for (std::int32_t x1 : values) {
        for (std::int32_t y1 : values) {
            for (std::int32_t x2 : {kMin, 0, 400, kMax}) {
                for (std::int32_t y2 : {kMin, 0, 300, kMax}) {
                    fill_background();
                    frame_line(frame, x1, y1, x2, y2, 0xFF0000FF);
                    expect_only_pixels(reference_line(x1, y1, x2, y2), 0xFF0000FF, line_name(x1, y1, x2, y2));
                }
            }
        }
    }
    fill_background();
    // Known totals, independent of the reference: a line spanning the whole range must still fill
    // its row or column without a gap.
    frame_line(frame, kMin, 300, kMax, 300, 0xFF0000FF);
    EXPECT_EQ(count_colour(0xFF0000FF), kScreenWidth) << "a whole row";
    fill_background();
    frame_line(frame, 400, kMin, 400, kMax, 0xFF0000FF);
    EXPECT_EQ(count_colour(0xFF0000FF), kScreenHeight) << "a whole column";
}

TEST(FrameBox, BorderOnlyClippedAtEveryEdge) {
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
    };
    // Corners are inclusive, so 10 to 89 is 80 pixels wide. An edge beyond the screen must vanish
    // and not be moved onto the screen's border, which is why the box from -1,-1 to 800,600 shows
    // nothing. With corners 0,0 and kMax,kMax only the top row and left column show, 1399 pixels.
    const Case cases[] = {
        {"inside", 10, 20, 89, 99},
        {"corners given in reverse", 89, 99, 10, 20},
        {"cut by the left edge", -40, 100, 39, 179},
        {"cut by the right edge", 760, 100, 839, 179},
        {"cut by the top edge", 300, -40, 379, 39},
        {"cut by the bottom edge", 300, 560, 379, 639},
        {"top-left corner of the screen", -40, -40, 39, 39},
        {"top-right corner", 760, -40, 839, 39},
        {"bottom-left corner", -40, 560, 39, 639},
        {"bottom-right corner", 760, 560, 839, 639},
        {"border on the screen's edge", 0, 0, 799, 599},
        {"larger than the screen: nothing shows", -1, -1, 800, 600},
        {"wholly left of the screen", -90, 100, -11, 179},
        {"wholly below the screen", 100, 600, 179, 679},
        {"one pixel", 5, 5, 5, 5},
        {"one column", 7, 3, 7, 9},
        {"one row", 3, 7, 9, 7},
        {"two by two", 3, 3, 4, 4},
        {"extreme corners: nothing shows", kMin, kMin, kMax, kMax},
        {"extreme right and bottom", 0, 0, kMax, kMax},
        {"extreme left and top", kMin, kMin, 799, 599},
        {"extreme one pixel", kMax, kMax, kMax, kMax},
    };
    for (const Case& c : cases) {
        fill_background();
        frame_box(frame, c.x1, c.y1, c.x2, c.y2, 0x7F00FF00);
        // The corners may come in any order, so they are sorted before the comparison.
        const std::int64_t left = std::min(c.x1, c.x2), right = std::max(c.x1, c.x2);
        const std::int64_t top = std::min(c.y1, c.y2), bottom = std::max(c.y1, c.y2);
        expect_frame(
            [&](std::int64_t x, std::int64_t y) {
                // Both conditions are needed: x == left alone would hold for the whole screen
                // column, above and below the box as well.
                const bool inside = x >= left && x <= right && y >= top && y <= bottom;
                const bool border = x == left || x == right || y == top || y == bottom;
                return inside && border ? 0x7F00FF00u : kBackground;
            },
            c.what);
    }
}

// The rows of radius 4 listed by half width: rows 0, +-1 span -4..4, +-2
// -3..3, +-3 -2..2, +-4 -1..1.
static int radius_four_half_width(int row) {
    const int half_widths[] = {4, 4, 3, 2, 1};
    // The bound is tested before the table is read. Rows outside the circle give -1, which callers
    // must tell from a half width.
    return std::abs(row) <= 4 ? half_widths[std::abs(row)] : -1;
}

TEST(FrameFillCircle, RadiusFourIsFiftySevenPixelsInItsRows) {
    fill_background();
    frame_fill_circle(frame, 100, 200, 4, 0xFFFFFF9B);
    // Three rows of 9, two of 7, two of 5 and two of 3 make 27 + 14 + 10 + 6 = 57.
    EXPECT_EQ(count_colour(0xFFFFFF9B), 57);
    expect_frame(
        [](int x, int y) {
            const int half = radius_four_half_width(y - 200);
            return half >= 0 && std::abs(x - 100) <= half ? 0xFFFFFF9Bu : kBackground;
        },
        "radius 4 at (100, 200)");
}

TEST(FrameFillCircle, ClippedAtTheEdges) {
    struct Case {
        int x, y;
        int visible;
    };
    // (0, 0): rows 0 to 4 from x 0: 5 + 5 + 4 + 3 + 2. (2, 598): rows -4 to 1
    // from x 0: 3 + 5 + 6 + 7 + 7 + 7. Only the widest rows reach 4 across.
    const Case cases[] = {
        {0, 0, 19},      {799, 599, 19},  {2, 598, 35},   {-4, 300, 3},   {-5, 300, 0},
        {803, 300, 3},   {804, 300, 0},   {400, -4, 3},   {400, 603, 3},  {400, 604, 0},
        {kMin, kMin, 0}, {kMax, kMax, 0}, {kMin, 300, 0}, {400, kMax, 0}, {kMax, kMin, 0},
    };
    for (const Case& c : cases) {
        fill_background();
        frame_fill_circle(frame, c.x, c.y, 4, 0x00FFEEDD);
        const std::string what = "circle at " + std::to_string(c.x) + "," + std::to_string(c.y);
        // With the centre at x = -4 only column 0 is reached, by the three widest rows, hence 3.
        // One pixel further left nothing shows. At y = -4 the lowest row alone shows, again 3
        // pixels.
        EXPECT_EQ(count_colour(0x00FFEEDD), c.visible) << what;
        expect_frame(
            [&](std::int64_t x, std::int64_t y) {
                const std::int64_t row = y - c.y;
                // Checked in 64 bits before the cast, as the distance from a centre at kMin does
                // not fit an int. It also rules out the -1 of radius_four_half_width below.
                if (row < -4 || row > 4) return kBackground;
                const int half = radius_four_half_width(static_cast<int>(row));
                return std::llabs(x - c.x) <= half ? 0x00FFEEDDu : kBackground;
            },
            what);
    }
}

TEST(FrameFillCircle, NegativeRadiusDrawsNothing) {
    // kMin is included because its negation does not fit an int.
    for (int radius : {-1, -4, kMin}) {
        fill_background();
        frame_fill_circle(frame, 400, 300, radius, 0xFFFFFFFF);
        EXPECT_EQ(count_colour(kBackground), kScreenWidth * kScreenHeight) << "radius " << radius;
    }
}

// Larger circles: symmetric about both axes and both diagonals, each row one
// unbroken span no wider than the row nearer the centre, within the radius and
// reaching it on both axes.
TEST(FrameFillCircle, LargerCirclesAreRoundAndSolid) {
    for (int radius = 0; radius <= 60; ++radius) {
        fill_background();
        frame_fill_circle(frame, 300, 300, radius, 0xFF00FF00);
        // Reads the frame without a bounds check. The centre at 300, 300 keeps even radius 60 and
        // the extra pixel around it on the screen, within 239 to 361.
        const auto set = [](int dx, int dy) { return frame.pixels[300 + dy][300 + dx] == 0xFF00FF00u; };
        // Goes one pixel past the radius on every side to catch a circle drawn too large.
        for (int dy = -radius - 1; dy <= radius + 1; ++dy) {
            for (int dx = -radius - 1; dx <= radius + 1; ++dx) {
                const bool in = set(dx, dy);
                if (std::abs(dx) > radius || std::abs(dy) > radius) {
                    ASSERT_FALSE(in) << "radius " << radius << " at " << dx << "," << dy;
                    continue;
                }
                ASSERT_EQ(in, set(-dx, dy)) << "radius " << radius << " at " << dx << "," << dy;
                ASSERT_EQ(in, set(dx, -dy)) << "radius " << radius << " at " << dx << "," << dy;
                ASSERT_EQ(in, set(dy, dx)) << "radius " << radius << " at " << dx << "," << dy;
                if (in && dx != 0) {
                    // Each set pixel needs its neighbour one step nearer the centre column.
                    // Applied along the row, this leaves no gap between the span's ends.
                    ASSERT_TRUE(set(dx > 0 ? dx - 1 : dx + 1, dy)) << "radius " << radius << " row " << dy << " broken";
                }
                if (in && dy != 0) {
                    // The same step towards the centre row: a pixel here without one there would
                    // make this row wider than the row nearer the centre.
                    ASSERT_TRUE(set(dx, dy > 0 ? dy - 1 : dy + 1)) << "radius " << radius << " at " << dx << "," << dy;
                }
            }
        }
        ASSERT_TRUE(set(radius, 0) && set(-radius, 0) && set(0, radius) && set(0, -radius)) << "radius " << radius;
    }
}

TEST(FrameText, OnlyTheGlyphsSetBitsAreDrawn) {
    const std::uint8_t glyph_a[8] = {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00};
    // Pins one glyph of the table itself. The comparison below reads kFont8x8 for its expected
    // pixels, so it could not notice a wrong table.
    for (int row = 0; row < 8; ++row) ASSERT_EQ(kFont8x8['A'][row], glyph_a[row]) << "row " << row;

    struct Case {
        const char* what;
        int x, y;
        const char* text;
    };
    // At x = -16 the two glyphs end at column -1, so nothing shows, while at 796 only the first
    // four columns of the first glyph do. From kMax - 3 the glyph's right side lies past the
    // 32-bit range and must not wrap round to the left.
    const Case cases[] = {
        {"one glyph", 10, 20, "A"},
        {"three glyphs side by side", 100, 50, "VAD"},
        {"cut by the left edge", -3, 20, "AB"},
        {"cut by the top edge", 10, -5, "A"},
        {"cut by the right edge", 796, 20, "AB"},
        {"cut by the bottom edge", 10, 596, "A"},
        {"wholly off the screen", -16, 20, "AB"},
        {"a character above 127", 40, 40, "\xDB\xB0"},
        {"empty", 10, 10, ""},
        {"extreme left", kMin, 10, "ABCDEFGH"},
        {"extreme right", kMax, 10, "A"},
        {"extreme bottom", 10, kMax, "A"},
        {"extreme top", 10, kMin, "A"},
        {"just short of the extreme right", kMax - 3, 10, "A"},
    };
    for (const Case& c : cases) {
        fill_background();
        frame_text(frame, c.x, c.y, c.text, 0x44332211);
        const std::int64_t length = static_cast<std::int64_t>(std::string(c.text).size());
        expect_frame(
            [&](std::int64_t x, std::int64_t y) {
                const std::int64_t column = x - c.x, row = y - c.y;
                // Must come before the text is indexed. With an empty text the length is 0, so no
                // column gets past it.
                if (row < 0 || row >= 8 || column < 0 || column >= 8 * length) return kBackground;
                // A plain char may be signed: without the cast 0xDB could become -37 and index
                // before the table.
                const std::uint8_t character = static_cast<std::uint8_t>(c.text[column / 8]);
                // The highest bit is the leftmost pixel. Column 10 belongs to the second
                // character, and its bit is 0x80 >> 2 = 0x20.
                return kFont8x8[character][row] & (0x80 >> (column % 8)) ? 0x44332211u : kBackground;
            },
            c.what);
    }
}
