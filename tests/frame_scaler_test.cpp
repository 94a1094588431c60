/*
 * Checks pixel by pixel that an 800 by 600 frame scaled into a drawing area shows as the largest
 * centred 4 by 3 picture, with black around it, and that a later frame rewrites only what differs.
 * The scaling tests set up a frame, aim the one shared scaler at an area of their own, show the
 * frame and compare the area with values worked out here. The scaler carries its target and the
 * frame last shown from call to call, so each area must be aimed at before its first show.
 */
#include "platform/frame_scaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

Frame frame_a, frame_b;
FrameScaler scaler;

// A drawing area of 32-bit pixels, its rows padded as a surface's may be.
struct Area {
    int width, height, pitch;
    std::vector<std::uint32_t> pixels;

    // The pitch counts pixels, not bytes, and exceeds the width by three, so stepping rows by the
    // width would land askew. The starting value's top byte is 0x12 where fill_random's pixels
    // have 0xFF, so a device pixel left unwritten can't pass for a random picture pixel.
    Area(int w, int h) : width(w), height(h), pitch(w + 3), pixels(static_cast<std::size_t>(pitch) * h, 0x12345678) {}
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * pitch + x]; }
};

void fill_random(Frame& frame, unsigned seed) {
    std::mt19937 random(seed);
    for (auto& row : frame.pixels) {
        for (auto& pixel : row) pixel = 0xFF000000u | (random() & 0xFFFFFFu);
    }
}

// The picture pixel a device pixel shows by nearest neighbour: the one under
// its centre.
int shown_from(int device, int start, int length, int count) {
    // Doubling both sides keeps the half pixel of the centre in whole numbers. With 800 columns
    // over 1440 device pixels from 240, device 241 gives 3 * 800 / 2880 = 0 and device 242 gives 5
    // * 800 / 2880 = 1.
    return static_cast<int>((2LL * (device - start) + 1) * count / (2LL * length));
}

void expect_shows(const Area& area, const Frame& frame) {
    const ScreenRect picture = picture_rect(area.width, area.height);
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            // Tested before shown_from is called, because outside the picture its result could
            // index past the frame. In an area smaller than the frame the picture starts at
            // negative coordinates, so there are no bars.
            const bool inside =
                x >= picture.x && x < picture.x + picture.width && y >= picture.y && y < picture.y + picture.height;
            const std::uint32_t expected = inside
                                               ? frame.pixels[shown_from(y, picture.y, picture.height, kScreenHeight)]
                                                             [shown_from(x, picture.x, picture.width, kScreenWidth)]
                                               : kFrameBlack;
            ASSERT_EQ(area.at(x, y), expected)
                << "device pixel (" << x << ", " << y << ") of " << area.width << " x " << area.height;
        }
    }
}

void aim(Area& area) {
    // The scaler takes its pitch in bytes, hence the 4. It writes through this pointer at each
    // later show, so the area must outlive those calls.
    frame_scaler_target(scaler, area.pixels.data(), area.pitch * 4, area.width, area.height, false);
}

}  // namespace

TEST(FrameScaler, PictureIsTheLargestCentredFourByThree) {
    struct Case {
        int width, height;
        ScreenRect expected;
    };
    // At 2560 x 1600 the height decides: 1600 * 4 / 3 rounds down to 2133, and half the 427
    // columns left over rounds down to 213. At 1280 x 1024 the width decides: 960 rows, with 32
    // above.
    const Case cases[] = {
        {3840, 2160, {480, 0, 2880, 2160}},
        {1920, 1080, {240, 0, 1440, 1080}},
        {1366, 768, {171, 0, 1024, 768}},
        {800, 600, {0, 0, 800, 600}},
        {1600, 1200, {0, 0, 1600, 1200}},
        {1200, 900, {0, 0, 1200, 900}},
        {1280, 1024, {0, 32, 1280, 960}},
        {2560, 1600, {213, 0, 2133, 1600}},
        // Smaller than the frame: its middle, at one device pixel a pixel.
        {640, 480, {-80, -60, 800, 600}},
        {1024, 500, {112, -50, 800, 600}},
    };
    for (const Case& c : cases) {
        const ScreenRect got = picture_rect(c.width, c.height);
        EXPECT_EQ(got.x, c.expected.x) << c.width << " x " << c.height;
        EXPECT_EQ(got.y, c.expected.y) << c.width << " x " << c.height;
        EXPECT_EQ(got.width, c.expected.width) << c.width << " x " << c.height;
        EXPECT_EQ(got.height, c.expected.height) << c.width << " x " << c.height;
    }
}

TEST(FrameScaler, EachPixelIsAWholeBlockAtAWholeFactor) {
    fill_random(frame_a, 1);
    for (const int factor : {1, 2, 3}) {
        // The extra width leaves a bar of 5 * factor on either side, while the height alone fixes
        // the factor.
        Area area(kScreenWidth * factor + 10 * factor, kScreenHeight * factor);
        aim(area);
        ScreenRect changed[kBandCount];
        // The same frame is shown at each factor, yet one rectangle is expected every time: aiming
        // anew must make the next show a whole one.
        ASSERT_EQ(frame_scaler_show(scaler, frame_a, changed), 1);
        const ScreenRect picture = picture_rect(area.width, area.height);
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                ASSERT_EQ(area.at(picture.x + x, y), frame_a.pixels[y / factor][x / factor]) << factor;
            }
        }
        expect_shows(area, frame_a);
    }
}

TEST(FrameScaler, BetweenWholeFactorsEveryPixelShowsAndEachNearestNeighbour) {
    fill_random(frame_a, 2);
    // The factors are 1.8, 1.28 and 1.5.
    for (const auto& size : {std::pair{1920, 1080}, std::pair{1366, 768}, std::pair{1200, 900}}) {
        Area area(size.first, size.second);
        aim(area);
        ScreenRect changed[kBandCount];
        frame_scaler_show(scaler, frame_a, changed);
        expect_shows(area, frame_a);
        // Every picture row and column covers a device pixel: no line is lost.
        for (int x = 0; x < kScreenWidth; ++x) ASSERT_LT(scaler.column_start[x], scaler.column_start[x + 1]);
        // The start tables run one entry past the last row and column. Equal neighbours would mean
        // a line with no device pixel.
        for (int y = 0; y < kScreenHeight; ++y) ASSERT_LT(scaler.row_start[y], scaler.row_start[y + 1]);
    }
}

TEST(FrameScaler, ASmallerAreaShowsTheFramesMiddle) {
    fill_random(frame_a, 3);
    Area area(640, 480);
    aim(area);
    ScreenRect changed[kBandCount];
    frame_scaler_show(scaler, frame_a, changed);
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) ASSERT_EQ(area.at(x, y), frame_a.pixels[y + 60][x + 80]);
    }
}

TEST(FrameScaler, RedAndBlueSwapped) {
    frame_clear(frame_a);
    // At factor 2 this pixel covers device pixels 0 and 1 each way, so (1, 1) shows it and (2, 2)
    // shows its black neighbour. Swapped output has a zero top byte.
    frame_a.pixels[0][0] = 0xFF123456;
    Area area(1600, 1200);
    frame_scaler_target(scaler, area.pixels.data(), area.pitch * 4, area.width, area.height, true);
    ScreenRect changed[kBandCount];
    frame_scaler_show(scaler, frame_a, changed);
    EXPECT_EQ(area.at(1, 1), 0x00563412u);
    EXPECT_EQ(area.at(2, 2), 0x00000000u);
}

// A frame after the first is scaled where it changed: the area then shows it
// as a whole scaling would, and every device pixel written lies in a
// rectangle reported, a band of rows at most each.
TEST(FrameScaler, OnlyWhatChangedIsScaledAndReported) {
    fill_random(frame_a, 4);
    for (const auto& size : {std::pair{1920, 1080}, std::pair{2400, 1800}}) {
        Area area(size.first, size.second);
        aim(area);
        ScreenRect changed[kBandCount];
        frame_scaler_show(scaler, frame_a, changed);
        frame_b = frame_a;
        std::mt19937 random(5);
        // Flipping all the colour bits is sure to change a pixel, though one drawn twice returns
        // to its old value.
        for (int n = 0; n < 3000; ++n) frame_b.pixels[random() % kScreenHeight][random() % kScreenWidth] ^= 0x00FFFFFF;
        frame_b.pixels[kScreenHeight - 1][kScreenWidth - 1] ^= 0x00FFFFFF;
        // Taken after the first show, so that only the second show's writes differ from it.
        const std::vector<std::uint32_t> before = area.pixels;
        const int count = frame_scaler_show(scaler, frame_b, changed);
        ASSERT_GT(count, 0);
        ASSERT_LE(count, kBandCount);
        expect_shows(area, frame_b);
        for (int y = 0; y < area.height; ++y) {
            for (int x = 0; x < area.width; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * area.pitch + x;
                // Values are compared, so a pixel rewritten with the value it had is passed over
                // here.
                if (area.pixels[at] == before[at]) continue;
                bool reported = false;
                for (int i = 0; i < count && !reported; ++i) {
                    reported = x >= changed[i].x && x < changed[i].x + changed[i].width && y >= changed[i].y &&
                               y < changed[i].y + changed[i].height;
                }
                ASSERT_TRUE(reported) << "device pixel (" << x << ", " << y << ") changed unreported";
            }
        }
        // Zero is right only if the comparison is with frame_b, the frame shown last, and no
        // longer with frame_a.
        EXPECT_EQ(frame_scaler_show(scaler, frame_b, changed), 0) << "the same frame again changes nothing";
    }
}
