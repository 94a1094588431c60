#include "game/canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "game/frame.h"

namespace {

// The drawing calls into two targets of the test's own, each with the frame
// that drawing every operation in turn gives: whatever the calls skip, each
// target must equal its reference at the end of every frame.
Canvas canvas;
Frame targets[2];
Frame references[2];

constexpr std::uint32_t kOutline = 0xFF8888FF;

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 2; ++i) {
            frame_clear(targets[i]);
            frame_clear(references[i]);
        }
        if (canvas_drawing(canvas)) canvas_end(canvas);
        canvas_set_colour_order(canvas, ColourOrder::as_named);
        canvas_forget(canvas);
        current = 0;
    }

    void begin(int target) {
        current = target;
        canvas_begin(canvas, targets[current]);
    }
    void end() { canvas_end(canvas); }
    void overlay() { canvas_begin_overlay(canvas); }

    void clear() {
        canvas_clear(canvas);
        frame_clear(references[current]);
    }
    void text(int x, int y, const char* s, std::uint32_t colour) {
        canvas_text(canvas, x, y, s, colour);
        frame_text(references[current], x, y, s, colour);
    }
    void box(int x1, int y1, int x2, int y2, std::uint32_t colour) {
        canvas_box(canvas, x1, y1, x2, y2, colour);
        frame_box(references[current], x1, y1, x2, y2, colour);
    }
    void line(int x1, int y1, int x2, int y2, std::uint32_t colour) {
        canvas_line(canvas, x1, y1, x2, y2, colour);
        frame_line(references[current], x1, y1, x2, y2, colour);
    }
    void circle(int x, int y, int radius, std::uint32_t colour) {
        canvas_fill_circle(canvas, x, y, radius, colour);
        frame_fill_circle(references[current], x, y, radius, colour);
    }

    // The background the game draws at a camera: the same whenever the camera is.
    void city(int camera_x, int camera_y) {
        clear();
        text(28 - camera_x, 32 - camera_y, "VAD", 0xFF88FF88);
        for (int bx = (camera_x / 98) * 98 - 98; bx <= camera_x + 800; bx += 98) {
            for (int by = (camera_y / 98) * 98 - 98; by <= camera_y + 600; by += 98) {
                box(bx - camera_x, by - camera_y, bx - camera_x + 79, by - camera_y + 79, kOutline);
            }
        }
    }
    static std::uint64_t key_of(int camera_x, int camera_y) {
        return std::uint64_t{static_cast<std::uint32_t>(camera_x)} << 32 | static_cast<std::uint32_t>(camera_y);
    }
    // The background is drawn unless the canvas keeps it, and then only the
    // reference draws it, as drawing in full would.
    bool city_unless_kept(int camera_x, int camera_y) {
        if (canvas_reuse_background(canvas, key_of(camera_x, camera_y))) {
            reference_city(camera_x, camera_y);
            return true;
        }
        city(camera_x, camera_y);
        return false;
    }
    void reference_city(int camera_x, int camera_y) {
        Frame& reference = references[current];
        frame_clear(reference);
        frame_text(reference, 28 - camera_x, 32 - camera_y, "VAD", 0xFF88FF88);
        for (int bx = (camera_x / 98) * 98 - 98; bx <= camera_x + 800; bx += 98) {
            for (int by = (camera_y / 98) * 98 - 98; by <= camera_y + 600; by += 98) {
                frame_box(reference, bx - camera_x, by - camera_y, bx - camera_x + 79, by - camera_y + 79, kOutline);
            }
        }
    }

    void expect_targets_drawn_in_full(const std::string& when) {
        for (int i = 0; i < 2; ++i) {
            if (std::memcmp(&targets[i], &references[i], sizeof(Frame)) == 0) continue;
            for (int y = 0; y < kScreenHeight; ++y) {
                for (int x = 0; x < kScreenWidth; ++x) {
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
// kind of frame the drawing calls must not be fooled by: no key given, or given late;
// background drawn after a kept one; boxes, text, long lines and clears in the
// overlay; more pixels than the overlay holds or runs than are noted; no
// overlay at all; empty frames; a change of target and pixels changed behind
// its back.
TEST_F(CanvasTest, EveryFrameIsTheFrameDrawnInFull) {
    std::mt19937 random(20261223);
    auto chance = [&random](int percent) { return static_cast<int>(random() % 100) < percent; };
    auto between = [&random](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
    int camera_x = -400;
    int camera_y = -300;
    int kept = 0;
    for (int frame = 0; frame < 1000; ++frame) {
        if (chance(25)) {
            camera_x += between(-3, 3);
            camera_y += between(-3, 3);
        }
        if (chance(2)) {
            // The target changed by other means, and the canvas is told.
            const int x = between(0, 799), y = between(0, 599);
            targets[current].pixels[y][x] = references[current].pixels[y][x] = 0xFF123456;
            canvas_forget(canvas);
        }
        begin(chance(4) ? 1 - current : current);
        const int kind = between(0, 99);
        if (kind < 3) {
            end();
            expect_targets_drawn_in_full("empty frame " + std::to_string(frame));
            continue;
        }
        if (kind < 6) {
            city(camera_x, camera_y);  // no key given
        } else if (kind < 8) {
            box(between(0, 799), between(0, 599), between(0, 799), between(0, 599), 0xFF00FF00);
            city_unless_kept(camera_x, camera_y);  // the key given late
        } else if (kind < 10) {
            // More background over a kept one: kept no longer.
            if (city_unless_kept(camera_x, camera_y)) box(10, 10, 20, 20, 0xFF00FFFF);
        } else if (kind < 12) {
            city(camera_x, camera_y);  // more runs than are noted
            for (int i = 0; i < 1500; ++i) box(i % 700, i % 500, i % 700 + 5, i % 500 + 5, 0xFF102030);
        } else if (kind < 14) {
            city(camera_x, camera_y);
            line(-5000, between(0, 599), 5000, between(0, 599), 0xFFAA00AA);
        } else if (kind < 15) {
            // A background under a key with more runs than are noted: not kept.
            const std::uint64_t key = key_of(camera_x, camera_y) ^ std::uint64_t{1} << 63;
            if (canvas_reuse_background(canvas, key)) {
                ADD_FAILURE() << "frame " << frame << ": a background kept that was not noted in full";
            } else {
                city(camera_x, camera_y);
                for (int i = 0; i < 1500; ++i) box(i % 700, i % 500, i % 700 + 5, i % 500 + 5, 0xFF102030);
            }
        } else if (kind < 16) {
            // A background under a key but without a clear: not kept.
            if (canvas_reuse_background(canvas, key_of(camera_x, camera_y))) {
                reference_city(camera_x, camera_y);
            } else {
                box(30, 30, 60, 60, 0xFF00FF00);
            }
        } else if (city_unless_kept(camera_x, camera_y)) {
            ++kept;
        }
        if (kind >= 16 && kind < 19) {
            end();  // no overlay
            expect_targets_drawn_in_full("frame without an overlay " + std::to_string(frame));
            continue;
        }
        overlay();
        const int cars = between(50, 600);
        for (int car = 0; car < cars; ++car) {
            const int x = between(-900, 1700);
            const int y = between(-700, 1300);
            const int dx = chance(50) ? between(-1, 1) : 0;
            const int dy = dx == 0 ? between(-1, 1) : 0;
            line(x - camera_x, y - camera_y, x - camera_x + dx, y - camera_y + dy, 0xFF000000u | random());
        }
        if (kind >= 19 && kind < 21)
            box(between(0, 700), between(0, 500), between(0, 799), between(0, 599), 0xFF445566);
        if (kind >= 21 && kind < 23) text(between(0, 700), between(0, 500), "in front", 0xFFABCDEF);
        if (kind >= 23 && kind < 25) clear();
        if (kind >= 25 && kind < 27) line(-5000, between(0, 599), 5000, between(0, 599), 0xFF0000FF);
        if (kind >= 27 && kind < 29) circle(400, 300, between(80, 500), 0xFF00AA00);  // more than the overlay holds
        if (kind >= 29 && kind < 31) {
            EXPECT_FALSE(canvas_reuse_background(canvas, key_of(camera_x, camera_y))) << "a key given in the overlay";
        }
        if (!chance(10)) circle(between(-10, 810), between(-10, 610), 4, 0xFFFFFF9B);
        end();
        expect_targets_drawn_in_full("frame " + std::to_string(frame));
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(kept, 300) << "the background was kept too seldom for the test to mean much";
}

// Whether the background was kept shows in what it skips: a pixel changed
// behind the canvas's back stays changed while the key is the same, and also
// through a clear, which sets black only what was drawn. That is why the
// owner of a frame buffer must say when it changed by other means.
TEST_F(CanvasTest, AKeptBackgroundAndAClearTouchOnlyWhatWasDrawn) {
    for (int frame = 0; frame < 3; ++frame) {
        begin(0);
        city_unless_kept(-400, -300);
        overlay();
        line(100 + frame, 100, 101 + frame, 100, 0xFFFF0000);
        circle(391, 291, 4, 0xFFFFFF9B);
        end();
        expect_targets_drawn_in_full("frame " + std::to_string(frame));
    }

    targets[0].pixels[5][5] = 0xFFFFFFFF;  // under no drawing
    begin(0);
    EXPECT_TRUE(city_unless_kept(-400, -300));
    overlay();
    end();
    EXPECT_EQ(targets[0].pixels[5][5], 0xFFFFFFFFu) << "the background was drawn again";
    references[0].pixels[5][5] = 0xFFFFFFFF;
    expect_targets_drawn_in_full("the last overlay taken off");

    begin(0);
    city_unless_kept(-401, -300);
    end();
    EXPECT_EQ(targets[0].pixels[5][5], 0xFFFFFFFFu) << "the clear set more than the drawn pixels black";

    canvas_forget(canvas);
    begin(0);
    EXPECT_FALSE(canvas_reuse_background(canvas, key_of(-401, -300))) << "a background kept after forgetting";
    city(-401, -300);
    end();
    expect_targets_drawn_in_full("after forgetting");
}

// A background with more runs than are noted (8000 here, far more than a
// frame of the city's some 350) cannot be set black by its runs: the next
// frame of its key draws it again.
TEST_F(CanvasTest, ABackgroundTooBigToNoteIsNotKept) {
    for (int frame = 0; frame < 2; ++frame) {
        begin(0);
        EXPECT_FALSE(canvas_reuse_background(canvas, 7)) << "frame " << frame;
        clear();
        for (int i = 0; i < 2000; ++i) box(i % 700, i % 500, i % 700 + 5, i % 500 + 5, 0xFF102030);
        end();
        expect_targets_drawn_in_full("frame " + std::to_string(frame));
    }
}

// Pixels drawn more than once in an overlay, by cars on top of each other
// and the dot over them, come off in the right order.
TEST_F(CanvasTest, OverlappingOverlayPixelsComeOffInOrder) {
    for (int frame = 0; frame < 4; ++frame) {
        begin(0);
        city_unless_kept(-400, -300);
        overlay();
        for (int car = 0; car < 20; ++car) line(388 + frame, 290, 389 + frame, 290, 0xFF000000u | (car * 1000));
        box(380, 280, 400, 300, 0xFF0000FF);
        circle(391, 291, 4, 0xFFFFFF9B);
        end();
        expect_targets_drawn_in_full("frame " + std::to_string(frame));
    }
}

// Each shape, wherever it falls, is noted exactly: drawn in a background, a
// clear that sets only the noted pixels black leaves nothing of it; drawn in
// an overlay, taking the overlay off leaves the background alone.
TEST_F(CanvasTest, EachShapeIsNotedWhereverItFalls) {
    constexpr int kMin = INT32_MIN;
    constexpr int kMax = INT32_MAX;
    enum class Kind { line, box, circle, text };
    struct Shape {
        Kind kind;
        int a, b, c, d;
    };
    const Shape shapes[] = {
        {Kind::line, 10, 10, 11, 11},
        {Kind::line, 799, 599, 800, 600},
        {Kind::line, -1, -1, 0, 0},
        {Kind::line, -5, 300, 900, 320},
        {Kind::line, 400, kMin, 401, kMax},
        {Kind::line, kMin, kMin, kMax, kMax},
        {Kind::line, 2000, 2000, 2001, 2001},
        {Kind::box, 10, 10, 89, 89},
        {Kind::box, -40, -40, 39, 39},
        {Kind::box, kMin, kMin, kMax, kMax},
        {Kind::box, 760, 580, 839, 659},
        {Kind::box, 5, 5, 5, 5},
        {Kind::box, 7, 3, 7, 90},
        {Kind::circle, 391, 291, 4, 0},
        {Kind::circle, 0, 0, 4, 0},
        {Kind::circle, 400, 300, 30, 0},
        {Kind::circle, -3, 599, 5, 0},
        {Kind::circle, 5000, 5000, 4, 0},
        {Kind::text, 428, 332, 0, 0},
        {Kind::text, -12, 596, 0, 0},
        {Kind::text, 795, 0, 0, 0},
    };
    auto draw = [this](const Shape& shape) {
        switch (shape.kind) {
            case Kind::line: line(shape.a, shape.b, shape.c, shape.d, 0xFFFF0000); break;
            case Kind::box: box(shape.a, shape.b, shape.c, shape.d, 0xFFFF0000); break;
            case Kind::circle: circle(shape.a, shape.b, shape.c, 0xFFFF0000); break;
            case Kind::text: text(shape.a, shape.b, "VAD", 0xFFFF0000); break;
        }
    };
    std::uint64_t key = 0;
    for (const Shape& shape : shapes) {
        const std::string what = "shape " + std::to_string(static_cast<int>(shape.kind)) + " " +
                                 std::to_string(shape.a) + " " + std::to_string(shape.b) + " " +
                                 std::to_string(shape.c) + " " + std::to_string(shape.d);
        begin(0);
        ASSERT_FALSE(canvas_reuse_background(canvas, ++key));
        clear();
        draw(shape);
        end();
        begin(0);
        ASSERT_FALSE(canvas_reuse_background(canvas, ++key));
        clear();
        end();
        expect_targets_drawn_in_full(what + ", in a background, then cleared");

        const std::uint64_t background = ++key;
        begin(0);
        ASSERT_FALSE(canvas_reuse_background(canvas, background));
        clear();
        box(0, 0, 799, 599, kOutline);
        text(100, 100, "UNDER", 0xFF00FF00);
        const Frame background_alone = references[0];
        overlay();
        draw(shape);
        end();
        expect_targets_drawn_in_full(what + ", in an overlay");
        begin(0);
        ASSERT_TRUE(canvas_reuse_background(canvas, background)) << what;
        references[0] = background_alone;
        end();
        expect_targets_drawn_in_full(what + ", its overlay taken off");
        if (HasFatalFailure()) return;
    }
}

}  // namespace

// Drawing outside a frame, or beginning one inside another, is a fault of
// the caller's, which a debug build stops at.
// Drawn red first, every frame is the one drawn as named with red and blue
// changed round in each pixel: a background drawn, then kept under a new
// overlay; and back as named, the next frame is drawn as named in full.
TEST_F(CanvasTest, FramesDrawnRedFirstAreTheNamedOnesWithRedAndBlueChangedRound) {
    const auto expect_red_first = [](const std::string& when) {
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const std::uint32_t named = references[0].pixels[y][x];
                const std::uint32_t expected = (named & 0xFF000000u) | red_first(named);
                if (targets[0].pixels[y][x] != expected) {
                    FAIL() << when << ": pixel (" << x << ", " << y << ") is " << std::hex << targets[0].pixels[y][x]
                           << ", not " << expected;
                }
            }
        }
    };
    EXPECT_EQ(red_first(0xFF123456), 0x00563412u);
    canvas_set_colour_order(canvas, ColourOrder::red_first);
    const int moves[][2] = {{100, 200}, {130, 220}};
    for (const auto& move : moves) {
        begin(0);
        const bool kept = city_unless_kept(40, 60);
        overlay();
        line(move[0], move[1], move[0] + 3, move[1] + 1, 0xFF0040C0);
        circle(move[0] + 10, move[1], 4, 0xFFFFFF9B);
        end();
        expect_red_first(kept ? "over the background kept" : "the background drawn");
    }
    canvas_set_colour_order(canvas, ColourOrder::as_named);
    begin(0);
    EXPECT_FALSE(city_unless_kept(40, 60)) << "a background kept across a change of order";
    end();
    expect_targets_drawn_in_full("as named again");
}

TEST(CanvasDeathTest, ADebugBuildStopsAtDrawingOutsideAFrame) {
#ifdef NDEBUG
    GTEST_SKIP() << "only a debug build checks the rules";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* const outside = "drawing happens between canvas_begin and canvas_end";
    EXPECT_DEATH(canvas_clear(canvas), outside);
    EXPECT_DEATH(canvas_line(canvas, 1, 1, 2, 2, 0xFFFFFFFF), outside);
    EXPECT_DEATH(canvas_reuse_background(canvas, 1), outside);
    EXPECT_DEATH(canvas_begin_overlay(canvas), outside);
    EXPECT_DEATH((canvas_begin(canvas, targets[0]), canvas_begin(canvas, targets[1])),
                 "a frame begins once the last one has ended");
    canvas_begin(canvas, targets[0]);
    canvas_clear(canvas);
    canvas_end(canvas);
    EXPECT_FALSE(canvas_drawing(canvas));
#endif
}
