// The drawing calls of display.h, for every facility, drawing each frame so
// that the work of the last one is not done again.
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

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "platform/display.h"
#include "platform/display_frame.h"
#include "platform/frame_shapes.h"

namespace {

using shape::Coord;

constexpr int kNotedRunCapacity = 4096;
constexpr int kOverlayPixelCapacity = 16384;

// Pixels painted in a line: the frame index of the first, each next one step
// indices on (1 along a row, kScreenWidth down a column).
struct PixelRun {
    std::int32_t first;
    std::int32_t count;
    std::int32_t step;
};

// An overlay pixel, and what it covered.
struct CoveredPixel {
    std::int32_t index;
    std::uint32_t under;
};

enum class FramePart { none, background, overlay };

struct FrameReuse {
    Frame* target;
    FramePart part;  // of the frame begun
    // While complete, every pixel of the target that may not be black lies in
    // a noted run or among the overlay's pixels.
    bool complete;
    PixelRun runs[kNotedRunCapacity];
    std::int32_t run_count;
    CoveredPixel overlay[kOverlayPixelCapacity];
    std::int32_t overlay_count;
    // The target shows the background drawn under kept_key, and over it only
    // the overlay, which taking it off removes.
    bool background_kept;
    std::uint64_t kept_key;
    // This frame's key, and whether a clear began its background after it.
    bool keyed;
    bool cleared_under_key;
    std::uint64_t key;
};

FrameReuse reuse;  // some 180 KB

std::uint32_t* target_pixels() { return &reuse.target->pixels[0][0]; }
std::int32_t index_of(Coord x, Coord y) { return static_cast<std::int32_t>(y * kScreenWidth + x); }

void note(std::int32_t first, std::int32_t count, std::int32_t step) {
    if (reuse.run_count == kNotedRunCapacity) {
        reuse.complete = false;
        return;
    }
    reuse.runs[reuse.run_count++] = PixelRun{first, count, step};
}

// Paints a background shape and notes the runs it painted.
struct PaintNoting {
    std::uint32_t colour;

    void pixel(Coord x, Coord y) {
        const std::int32_t at = index_of(x, y);
        target_pixels()[at] = colour;
        // Pixels side by side in a row, as in text, make one run.
        PixelRun* last = reuse.run_count > 0 ? &reuse.runs[reuse.run_count - 1] : nullptr;
        if (last != nullptr && last->step == 1 && last->first + last->count == at) {
            ++last->count;
        } else {
            note(at, 1, 1);
        }
    }
    void row(Coord y, Coord x1, Coord x2) {
        std::fill(&reuse.target->pixels[y][x1], &reuse.target->pixels[y][x2] + 1, colour);
        note(index_of(x1, y), static_cast<std::int32_t>(x2 - x1 + 1), 1);
    }
    void column(Coord x, Coord y1, Coord y2) {
        frame_fill_column(&reuse.target->pixels[y1][x], y2 - y1 + 1, colour);
        note(index_of(x, y1), static_cast<std::int32_t>(y2 - y1 + 1), kScreenWidth);
    }
};

// Paints an overlay shape, keeping what each pixel covered. Once the overlay
// is full it only paints: then it can be neither taken off nor cleared by
// its pixels.
struct PaintCovering {
    std::uint32_t colour;

    void pixel(Coord x, Coord y) {
        const std::int32_t at = index_of(x, y);
        if (reuse.overlay_count < kOverlayPixelCapacity) {
            reuse.overlay[reuse.overlay_count++] = CoveredPixel{at, target_pixels()[at]};
        } else {
            reuse.complete = false;
            reuse.background_kept = false;
        }
        target_pixels()[at] = colour;
    }
    void row(Coord y, Coord x1, Coord x2) {
        for (Coord x = x1; x <= x2; ++x) pixel(x, y);
    }
    void column(Coord x, Coord y1, Coord y2) {
        for (Coord y = y1; y <= y2; ++y) pixel(x, y);
    }
};

// Drawing outside a frame breaks the facility's rules: a debug build stops,
// and any other does nothing.
void expect_drawing() {
    assert(display_drawing() && "drawing happens between display_lock and display_unlock_all_lines");
}

// Walks one shape with the painter for the part of the frame being drawn.
template <typename Walk>
void draw(std::uint32_t colour, const Walk& walk) {
    expect_drawing();
    if (reuse.part == FramePart::background) {
        reuse.background_kept = false;  // a background changed is no longer the key's
        PaintNoting painter{colour};
        walk(painter);
    } else if (reuse.part == FramePart::overlay) {
        PaintCovering painter{colour};
        walk(painter);
    }
}

void take_off_overlay() {
    std::uint32_t* pixels = target_pixels();
    for (std::int32_t i = reuse.overlay_count - 1; i >= 0; --i) pixels[reuse.overlay[i].index] = reuse.overlay[i].under;
    reuse.overlay_count = 0;
}

void set_black(const PixelRun& run) {
    std::uint32_t* pixels = target_pixels();
    if (run.step == 1) {
        std::fill_n(pixels + run.first, run.count, kFrameBlack);
    } else {
        assert(run.step == kScreenWidth);  // runs are rows or columns
        frame_fill_column(pixels + run.first, run.count, kFrameBlack);
    }
}

}  // namespace

void display_draw_begin(Frame& target) {
    if (reuse.target != &target) {
        reuse.target = &target;
        display_draw_forget();
    }
    reuse.part = FramePart::background;
    reuse.keyed = false;
    reuse.cleared_under_key = false;
}

void display_draw_end() {
    display_begin_overlay();  // a frame without an overlay has an empty one
    reuse.part = FramePart::none;
}

void display_draw_forget() {
    reuse.complete = false;
    reuse.background_kept = false;
    reuse.run_count = 0;
    reuse.overlay_count = 0;
}

bool display_drawing() { return reuse.part != FramePart::none; }

bool display_reuse_background(std::uint64_t key) {
    expect_drawing();
    if (reuse.part == FramePart::background && reuse.background_kept && reuse.kept_key == key) {
        take_off_overlay();
        return true;
    }
    reuse.background_kept = false;
    reuse.keyed = true;
    reuse.key = key;
    return false;
}

void display_begin_overlay() {
    expect_drawing();
    if (reuse.part != FramePart::background) return;
    reuse.part = FramePart::overlay;
    // A background drawn from a clear under a key, every pixel of it noted, is
    // kept for the next frame of that key.
    if (reuse.keyed && reuse.cleared_under_key && reuse.complete) {
        reuse.background_kept = true;
        reuse.kept_key = reuse.key;
    }
}

void display_clear() {
    expect_drawing();
    if (reuse.part == FramePart::none) return;
    if (reuse.complete) {
        for (std::int32_t i = 0; i < reuse.run_count; ++i) set_black(reuse.runs[i]);
        for (std::int32_t i = 0; i < reuse.overlay_count; ++i) target_pixels()[reuse.overlay[i].index] = kFrameBlack;
    } else {
        frame_clear(*reuse.target);
    }
    reuse.run_count = 0;
    reuse.overlay_count = 0;
    reuse.complete = true;
    reuse.background_kept = false;
    reuse.cleared_under_key = reuse.keyed;
}

void display_text(int x, int y, const char* text, std::uint32_t colour) {
    draw(colour, [&](auto& painter) { shape::text(painter, x, y, text); });
}

void display_line(int x1, int y1, int x2, int y2, std::uint32_t colour) {
    draw(colour, [&](auto& painter) { shape::line(painter, x1, y1, x2, y2); });
}

void display_box(int x1, int y1, int x2, int y2, std::uint32_t colour) {
    draw(colour, [&](auto& painter) { shape::box(painter, x1, y1, x2, y2); });
}

void display_fill_circle(int x, int y, int radius, std::uint32_t colour) {
    draw(colour, [&](auto& painter) { shape::fill_circle(painter, x, y, radius); });
}
