#include "platform/frame_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace {

// Two targets, each with the frame that drawing every operation in turn
// gives: whatever the cache does, each target must equal its reference at
// the end of every frame.
FrameCache cache;
Frame targets[2];
Frame references[2];

constexpr std::uint32_t kOutline = 0xFF8888FF;

class FrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 2; ++i) {
            frame_clear(targets[i]);
            frame_clear(references[i]);
        }
        frame_cache_forget(cache);
        current = 0;
    }

    void begin(int target) {
        current = target;
        frame_cache_begin(cache, targets[current]);
    }
    void end() { frame_cache_end(cache); }

    void clear() {
        frame_cache_clear(cache, targets[current]);
        frame_clear(references[current]);
    }
    void text(int x, int y, const char* s, std::uint32_t colour) {
        frame_cache_text(cache, targets[current], x, y, s, colour);
        frame_text(references[current], x, y, s, colour);
    }
    void box(int x1, int y1, int x2, int y2, std::uint32_t colour) {
        frame_cache_box(cache, targets[current], x1, y1, x2, y2, colour);
        frame_box(references[current], x1, y1, x2, y2, colour);
    }
    void line(int x1, int y1, int x2, int y2, std::uint32_t colour) {
        frame_cache_line(cache, targets[current], x1, y1, x2, y2, colour);
        frame_line(references[current], x1, y1, x2, y2, colour);
    }
    void circle(int x, int y, int radius, std::uint32_t colour) {
        frame_cache_fill_circle(cache, targets[current], x, y, radius, colour);
        frame_fill_circle(references[current], x, y, radius, colour);
    }

    // A frame the way the game draws one, at a camera: its background is the
    // same whenever the camera is.
    void city_background(int camera_x, int camera_y) {
        clear();
        text(28 - camera_x, 32 - camera_y, "VAD", 0xFF88FF88);
        for (int bx = (camera_x / 98) * 98 - 98; bx <= camera_x + 800; bx += 98) {
            for (int by = (camera_y / 98) * 98 - 98; by <= camera_y + 600; by += 98) {
                box(bx - camera_x, by - camera_y, bx - camera_x + 79, by - camera_y + 79, kOutline);
            }
        }
    }

    void expect_targets_drawn_in_full(const std::string& when) {
        for (int i = 0; i < 2; ++i) {
            if (std::memcmp(&targets[i], &references[i], sizeof(Frame)) == 0) continue;
            for (int y = 0; y < kFrameHeight; ++y) {
                for (int x = 0; x < kFrameWidth; ++x) {
                    if (targets[i].pixels[y][x] != references[i].pixels[y][x]) {
                        FAIL() << when << ": target " << i << " pixel (" << x << ", " << y << ") is " << std::hex
                               << targets[i].pixels[y][x] << ", drawn in full it is " << references[i].pixels[y][x];
                    }
                }
            }
        }
    }

    int current = 0;
};

// Frames like the game's, the camera mostly standing still, mixed with every
// kind of frame the cache must not be fooled by: a frame not beginning with a
// clear, a background longer or shorter than the last, drawing outside a
// frame, an overlay with boxes, text, a clear or too many pixels in it, more
// background operations than are noted, text too long to note, empty frames,
// a change of target.
TEST_F(FrameCacheTest, EveryFrameIsTheFrameDrawnInFull) {
    std::mt19937 random(20261222);
    auto chance = [&random](int percent) { return static_cast<int>(random() % 100) < percent; };
    auto between = [&random](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
    int camera_x = -400;
    int camera_y = -300;
    for (int frame = 0; frame < 600; ++frame) {
        if (chance(20)) {
            camera_x += between(-3, 3);
            camera_y += between(-3, 3);
        }
        if (chance(3)) {
            // Drawn outside any frame: goes straight to the target.
            line(between(0, 799), between(0, 599), between(0, 799), between(0, 599), 0xFFFF0000);
        }
        begin(chance(5) ? 1 - current : current);
        const int kind = between(0, 99);
        if (kind < 3) {
            end();  // nothing drawn
            expect_targets_drawn_in_full("empty frame " + std::to_string(frame));
            continue;
        }
        if (kind < 6) {
            box(between(-50, 850), between(-50, 650), between(-50, 850), between(-50, 650), 0xFF00FF00);
        } else {
            city_background(camera_x, camera_y);
        }
        if (kind >= 6 && kind < 9) box(10, 10, 20, 20, 0xFF00FFFF);  // a longer background than the last
        if (kind >= 9 && kind < 11) {
            for (int i = 0; i < 300; ++i) box(i, i, i + 5, i + 5, 0xFF102030);
        }
        if (kind >= 11 && kind < 13) text(5, 5, "a caption longer than any note of text", 0xFFFFFFFF);
        const int cars = kind >= 13 && kind < 16 ? 0 : between(50, 400);
        for (int car = 0; car < cars; ++car) {
            const int x = between(-900, 1700);
            const int y = between(-700, 1300);
            const int dx = chance(50) ? between(-1, 1) : 0;
            const int dy = dx == 0 ? between(-1, 1) : 0;
            line(x - camera_x, y - camera_y, x - camera_x + dx, y - camera_y + dy, 0xFF000000u | random());
        }
        if (kind >= 16 && kind < 19)
            box(between(0, 700), between(0, 500), between(0, 799), between(0, 599), 0xFF445566);
        if (kind >= 19 && kind < 21) text(between(0, 700), between(0, 500), "in front", 0xFFABCDEF);
        if (kind >= 21 && kind < 23) clear();
        if (kind >= 23 && kind < 25) line(-5000, between(0, 599), 5000, between(0, 599), 0xFF0000FF);
        if (kind >= 25 && kind < 27) circle(400, 300, between(60, 500), 0xFF00AA00);  // more pixels than are noted
        if (!chance(10)) circle(between(-10, 810), between(-10, 610), 4, 0xFFFFFF9B);
        end();
        expect_targets_drawn_in_full("frame " + std::to_string(frame));
        if (HasFatalFailure()) return;
    }
}

// Whether the last background was kept shows in what it skips: a pixel
// changed behind the cache's back stays changed while the background is the
// same, which is why a facility whose frame buffer is changed or replaced by
// other means must say so.
TEST_F(FrameCacheTest, AFrameWithTheLastBackgroundRedrawsOnlyTheOverlay) {
    for (int frame = 0; frame < 3; ++frame) {
        begin(0);
        city_background(-400, -300);
        line(100 + frame, 100, 101 + frame, 100, 0xFFFF0000);
        circle(391, 291, 4, 0xFFFFFF9B);
        end();
        expect_targets_drawn_in_full("frame " + std::to_string(frame));
    }

    targets[0].pixels[5][5] = 0xFFFFFFFF;  // not under the overlay
    begin(0);
    city_background(-400, -300);
    line(110, 100, 111, 100, 0xFFFF0000);
    end();
    EXPECT_EQ(targets[0].pixels[5][5], 0xFFFFFFFFu) << "the background was drawn again";
    EXPECT_EQ(targets[0].pixels[100][103], references[0].pixels[100][103]) << "the last overlay was not put back";
    EXPECT_EQ(targets[0].pixels[291][391], references[0].pixels[291][391]) << "the last overlay was not put back";

    frame_cache_forget(cache);
    begin(0);
    city_background(-400, -300);
    line(110, 100, 111, 100, 0xFFFF0000);
    end();
    expect_targets_drawn_in_full("after forgetting");
}

// Frames of a background alone, the same twice and then another: the second
// has nothing to put back, and the third clears all the first one drew.
TEST_F(FrameCacheTest, FramesWithoutAnOverlay) {
    for (int frame = 0; frame < 2; ++frame) {
        begin(0);
        clear();
        text(100, 100, "TITLE", 0xFFFFFFFF);
        box(90, 90, 150, 115, kOutline);
        end();
        expect_targets_drawn_in_full("the same background, frame " + std::to_string(frame));
    }
    begin(0);
    clear();
    text(300, 300, "OTHER", 0xFFFFFFFF);
    end();
    expect_targets_drawn_in_full("a new background");
}

// The target about to be changed by other means in the middle of a frame,
// here while the frame's background still matched the last one and was held
// back: what was held back is drawn first, and the rest of the frame in full.
TEST_F(FrameCacheTest, ForgettingWithinAFrame) {
    for (int frame = 0; frame < 2; ++frame) {
        begin(0);
        city_background(-400, -300);
        line(200 + frame, 200, 201 + frame, 200, 0xFFFF0000);
        end();
    }
    begin(0);
    clear();
    text(428, 332, "VAD", 0xFF88FF88);
    frame_cache_forget(cache);
    frame_clear(targets[0]);
    frame_clear(references[0]);
    line(10, 10, 11, 10, 0xFFFF0000);
    end();
    expect_targets_drawn_in_full("forgotten within a frame");
}

// A background that matches the last one only in part is drawn in full, with
// the operations held back while it matched.
TEST_F(FrameCacheTest, ABackgroundDifferingPartWayIsDrawnInFull) {
    begin(0);
    city_background(-400, -300);
    line(1, 1, 2, 2, 0xFFFF0000);
    end();
    begin(0);
    clear();
    text(428, 332, "VAD", 0xFF88FF88);
    box(0, 0, 10, 10, kOutline);  // the last frame's first box lay elsewhere
    end();
    expect_targets_drawn_in_full("part-way");

    begin(0);
    clear();
    text(428, 332, "VAD", 0xFF88FF88);  // a prefix of the last background, then the end
    end();
    expect_targets_drawn_in_full("prefix");
}

}  // namespace
