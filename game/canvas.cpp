// The drawing calls, drawing each frame so that the work of the last one is
// not done again.
//
// A background is drawn noting the runs of pixels it paints; the overlay is
// drawn keeping, for each pixel, what it covered. While the camera stands
// still, the next frame has the last one's background: taking the overlay off
// (putting back, latest first, what each of its pixels covered) leaves that
// background as it was, ready for the new overlay. When the camera moves, the
// clear sets black only the noted runs and overlay pixels, as every other
// pixel already is. What the notes cannot vouch for (the first frame, a frame
// buffer changed by other means, more pixels than the notes hold) is drawn in
// full. Either way each frame is the one that drawing each operation in turn
// would give.

#include "game/canvas.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "game/frame_shapes.h"

namespace {

using shape::Coord;

std::uint32_t* target_pixels(Canvas& canvas) { return &canvas.target->pixels[0][0]; }
std::int32_t index_of(Coord x, Coord y) { return static_cast<std::int32_t>(y * kScreenWidth + x); }

void note(Canvas& canvas, std::int32_t first, std::int32_t count, std::int32_t step) {
    if (canvas.run_count == kNotedRunCapacity) {
        canvas.complete = false;
        return;
    }
    canvas.runs[canvas.run_count++] = PixelRun{first, count, step};
}

// Paints a background shape and notes the runs it painted.
struct PaintNoting {
    Canvas& canvas;
    std::uint32_t colour;

    void pixel(Coord x, Coord y) {
        const std::int32_t at = index_of(x, y);
        target_pixels(canvas)[at] = colour;
        // Pixels side by side in a row, as in text, make one run.
        PixelRun* last = canvas.run_count > 0 ? &canvas.runs[canvas.run_count - 1] : nullptr;
        if (last != nullptr && last->step == 1 && last->first + last->count == at) {
            ++last->count;
        } else {
            note(canvas, at, 1, 1);
        }
    }
    void row(Coord y, Coord x1, Coord x2) {
        std::fill(&canvas.target->pixels[y][x1], &canvas.target->pixels[y][x2] + 1, colour);
        note(canvas, index_of(x1, y), static_cast<std::int32_t>(x2 - x1 + 1), 1);
    }
    void column(Coord x, Coord y1, Coord y2) {
        frame_fill_column(&canvas.target->pixels[y1][x], y2 - y1 + 1, colour);
        note(canvas, index_of(x, y1), static_cast<std::int32_t>(y2 - y1 + 1), kScreenWidth);
    }
};

// Paints an overlay shape, keeping what each pixel covered. Once the overlay
// is full it only paints: then it can be neither taken off nor cleared by
// its pixels.
struct PaintCovering {
    Canvas& canvas;
    std::uint32_t colour;

    void pixel(Coord x, Coord y) {
        const std::int32_t at = index_of(x, y);
        if (canvas.overlay_count < kOverlayPixelCapacity) {
            canvas.overlay[canvas.overlay_count++] = CoveredPixel{at, target_pixels(canvas)[at]};
        } else {
            canvas.complete = false;
            canvas.background_kept = false;
        }
        target_pixels(canvas)[at] = colour;
    }
    void row(Coord y, Coord x1, Coord x2) {
        for (Coord x = x1; x <= x2; ++x) pixel(x, y);
    }
    void column(Coord x, Coord y1, Coord y2) {
        for (Coord y = y1; y <= y2; ++y) pixel(x, y);
    }
};

// Drawing outside a frame is a fault of the caller's: a debug build stops,
// and any other does nothing.
void expect_drawing([[maybe_unused]] const Canvas& canvas) {
    assert(canvas_drawing(canvas) && "drawing happens between canvas_begin and canvas_end");
}

// Walks one shape with the painter for the part of the frame being drawn.
template <typename Walk>
void draw(Canvas& canvas, std::uint32_t named, const Walk& walk) {
    expect_drawing(canvas);
    const std::uint32_t colour =
        canvas.order == ColourOrder::red_first ? (named & 0xFF000000u) | red_first(named) : named;
    if (canvas.part == FramePart::background) {
        canvas.background_kept = false;  // a background changed is no longer the key's
        PaintNoting painter{canvas, colour};
        walk(painter);
    } else if (canvas.part == FramePart::overlay) {
        PaintCovering painter{canvas, colour};
        walk(painter);
    }
}

void take_off_overlay(Canvas& canvas) {
    std::uint32_t* pixels = target_pixels(canvas);
    for (std::int32_t i = canvas.overlay_count - 1; i >= 0; --i) {
        pixels[canvas.overlay[i].index] = canvas.overlay[i].under;
    }
    canvas.overlay_count = 0;
}

void set_black(Canvas& canvas, const PixelRun& run) {
    std::uint32_t* pixels = target_pixels(canvas);
    if (run.step == 1) {
        std::fill_n(pixels + run.first, run.count, kFrameBlack);
    } else {
        assert(run.step == kScreenWidth);  // runs are rows or columns
        frame_fill_column(pixels + run.first, run.count, kFrameBlack);
    }
}

}  // namespace

void canvas_begin(Canvas& canvas, Frame& target) {
    assert(!canvas_drawing(canvas) && "a frame begins once the last one has ended");
    if (canvas.target != &target) {
        canvas.target = &target;
        canvas_forget(canvas);
    }
    canvas.part = FramePart::background;
    canvas.keyed = false;
    canvas.cleared_under_key = false;
}

void canvas_end(Canvas& canvas) {
    canvas_begin_overlay(canvas);  // a frame without an overlay has an empty one
    canvas.part = FramePart::none;
}

bool canvas_drawing(const Canvas& canvas) { return canvas.part != FramePart::none; }

void canvas_forget(Canvas& canvas) {
    canvas.complete = false;
    canvas.background_kept = false;
    canvas.run_count = 0;
    canvas.overlay_count = 0;
}

void canvas_set_colour_order(Canvas& canvas, ColourOrder order) {
    if (canvas.order == order) return;
    canvas.order = order;
    canvas_forget(canvas);
}

bool canvas_reuse_background(Canvas& canvas, std::uint64_t key) {
    expect_drawing(canvas);
    if (canvas.part == FramePart::background && canvas.background_kept && canvas.kept_key == key) {
        take_off_overlay(canvas);
        return true;
    }
    canvas.background_kept = false;
    canvas.keyed = true;
    canvas.key = key;
    return false;
}

void canvas_begin_overlay(Canvas& canvas) {
    expect_drawing(canvas);
    if (canvas.part != FramePart::background) return;
    canvas.part = FramePart::overlay;
    // A background drawn from a clear under a key, every pixel of it noted, is
    // kept for the next frame of that key.
    if (canvas.keyed && canvas.cleared_under_key && canvas.complete) {
        canvas.background_kept = true;
        canvas.kept_key = canvas.key;
    }
}

void canvas_clear(Canvas& canvas) {
    expect_drawing(canvas);
    if (canvas.part == FramePart::none) return;
    if (canvas.complete) {
        for (std::int32_t i = 0; i < canvas.run_count; ++i) set_black(canvas, canvas.runs[i]);
        std::uint32_t* pixels = target_pixels(canvas);
        for (std::int32_t i = 0; i < canvas.overlay_count; ++i) pixels[canvas.overlay[i].index] = kFrameBlack;
    } else {
        frame_clear(*canvas.target);
    }
    canvas.run_count = 0;
    canvas.overlay_count = 0;
    canvas.complete = true;
    canvas.background_kept = false;
    canvas.cleared_under_key = canvas.keyed;
}

void canvas_text(Canvas& canvas, int x, int y, const char* text, std::uint32_t colour) {
    draw(canvas, colour, [&](auto& painter) { shape::text(painter, x, y, text); });
}

void canvas_line(Canvas& canvas, int x1, int y1, int x2, int y2, std::uint32_t colour) {
    draw(canvas, colour, [&](auto& painter) { shape::line(painter, x1, y1, x2, y2); });
}

void canvas_box(Canvas& canvas, int x1, int y1, int x2, int y2, std::uint32_t colour) {
    draw(canvas, colour, [&](auto& painter) { shape::box(painter, x1, y1, x2, y2); });
}

void canvas_fill_circle(Canvas& canvas, int x, int y, int radius, std::uint32_t colour) {
    draw(canvas, colour, [&](auto& painter) { shape::fill_circle(painter, x, y, radius); });
}
