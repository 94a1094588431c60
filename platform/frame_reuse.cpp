#include "platform/frame_reuse.h"

#include <algorithm>

#include "platform/frame_shapes.h"

namespace {

using shape::Coord;

std::int32_t index_of(Coord x, Coord y) { return static_cast<std::int32_t>(y * kScreenWidth + x); }

// Paints a background shape and notes the runs it painted; once the notes
// are full it only paints, and the notes are no longer complete.
struct PaintNoting {
    FrameReuse& reuse;
    std::uint32_t colour;

    std::uint32_t* pixels() const { return &reuse.target->pixels[0][0]; }
    void note(std::int32_t first, std::int32_t count, std::int32_t step) {
        if (reuse.run_count == kNotedRunCapacity) {
            reuse.complete = false;
            return;
        }
        reuse.runs[reuse.run_count++] = PixelRun{first, count, step};
    }
    void pixel(Coord x, Coord y) {
        const std::int32_t at = index_of(x, y);
        pixels()[at] = colour;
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
        for (Coord y = y1; y <= y2; ++y) reuse.target->pixels[y][x] = colour;
        note(index_of(x, y1), static_cast<std::int32_t>(y2 - y1 + 1), kScreenWidth);
    }
};

// Paints an overlay shape, keeping each pixel's index and what it covered, so
// that the overlay can be taken off again. Once the overlay is full it only
// paints: then it cannot be taken off, nor its pixels be found again.
struct PaintCovering {
    FrameReuse& reuse;
    std::uint32_t colour;

    void pixel(Coord x, Coord y) {
        const std::int32_t at = index_of(x, y);
        std::uint32_t& pixel = reuse.target->pixels[0][at];
        if (reuse.overlay_count < kOverlayPixelCapacity) {
            reuse.overlay[reuse.overlay_count++] = CoveredPixel{at, pixel};
        } else {
            reuse.complete = false;
            reuse.background_kept = false;
        }
        pixel = colour;
    }
    void row(Coord y, Coord x1, Coord x2) {
        for (Coord x = x1; x <= x2; ++x) pixel(x, y);
    }
    void column(Coord x, Coord y1, Coord y2) {
        for (Coord y = y1; y <= y2; ++y) pixel(x, y);
    }
};

// Outside a frame, which the facility's rules forbid: drawn plainly, and
// nothing known of the target any more.
struct PaintUnnoted {
    FrameReuse& reuse;
    std::uint32_t colour;

    void pixel(Coord x, Coord y) { reuse.target->pixels[y][x] = colour; }
    void row(Coord y, Coord x1, Coord x2) {
        for (Coord x = x1; x <= x2; ++x) pixel(x, y);
    }
    void column(Coord x, Coord y1, Coord y2) {
        for (Coord y = y1; y <= y2; ++y) pixel(x, y);
    }
};

// Walks one shape with the painter for the part of the frame being drawn.
template <typename Shape>
void draw(FrameReuse& reuse, std::uint32_t colour, const Shape& walk) {
    if (reuse.target == nullptr) return;
    switch (reuse.part) {
        case FramePart::background: {
            reuse.background_kept = false;
            PaintNoting painter{reuse, colour};
            walk(painter);
            break;
        }
        case FramePart::overlay: {
            PaintCovering painter{reuse, colour};
            walk(painter);
            break;
        }
        case FramePart::none: {
            frame_reuse_forget(reuse);
            PaintUnnoted painter{reuse, colour};
            walk(painter);
            break;
        }
    }
}

// Puts back, latest first, what each overlay pixel covered.
void take_off_overlay(FrameReuse& reuse) {
    std::uint32_t* pixels = &reuse.target->pixels[0][0];
    for (std::int32_t i = reuse.overlay_count - 1; i >= 0; --i) pixels[reuse.overlay[i].index] = reuse.overlay[i].under;
    reuse.overlay_count = 0;
}

}  // namespace

void frame_reuse_begin(FrameReuse& reuse, Frame& target) {
    if (reuse.target != &target) {
        reuse.target = &target;
        frame_reuse_forget(reuse);
    }
    reuse.part = FramePart::background;
    reuse.keyed = false;
    reuse.cleared_under_key = false;
}

void frame_reuse_end(FrameReuse& reuse) {
    frame_reuse_begin_overlay(reuse);  // a frame without an overlay has an empty one
    reuse.part = FramePart::none;
}

void frame_reuse_forget(FrameReuse& reuse) {
    reuse.complete = false;
    reuse.background_kept = false;
    reuse.run_count = 0;
    reuse.overlay_count = 0;
}

// Drawing anything in a background also ends a kept one, so a key given
// after it keeps nothing.
bool frame_reuse_background(FrameReuse& reuse, std::uint64_t key) {
    const bool in_background = reuse.part == FramePart::background;
    if (in_background && reuse.background_kept && reuse.kept_key == key) {
        take_off_overlay(reuse);
        return true;
    }
    reuse.background_kept = false;
    reuse.keyed = true;
    reuse.key = key;
    return false;
}

void frame_reuse_begin_overlay(FrameReuse& reuse) {
    if (reuse.part != FramePart::background) return;
    reuse.part = FramePart::overlay;
    // A background drawn from a clear under a key, every pixel of it noted,
    // is kept for the next frame of that key.
    if (reuse.keyed && reuse.cleared_under_key && reuse.complete) {
        reuse.background_kept = true;
        reuse.kept_key = reuse.key;
    }
}

void frame_reuse_clear(FrameReuse& reuse) {
    if (reuse.target == nullptr) return;
    if (reuse.complete) {
        std::uint32_t* pixels = &reuse.target->pixels[0][0];
        for (std::int32_t i = 0; i < reuse.run_count; ++i) {
            const PixelRun& run = reuse.runs[i];
            if (run.step == 1) {
                std::fill_n(pixels + run.first, run.count, kFrameBlack);
            } else {
                for (std::int32_t n = 0, at = run.first; n < run.count; ++n, at += run.step) pixels[at] = kFrameBlack;
            }
        }
        for (std::int32_t i = 0; i < reuse.overlay_count; ++i) pixels[reuse.overlay[i].index] = kFrameBlack;
    } else {
        frame_clear(*reuse.target);
    }
    reuse.run_count = 0;
    reuse.overlay_count = 0;
    reuse.complete = true;
    reuse.background_kept = false;
    reuse.cleared_under_key = reuse.keyed;
}

void frame_reuse_text(FrameReuse& reuse, int x, int y, const char* text, std::uint32_t colour) {
    draw(reuse, colour, [&](auto& painter) { shape::text(painter, x, y, text); });
}

void frame_reuse_line(FrameReuse& reuse, int x1, int y1, int x2, int y2, std::uint32_t colour) {
    draw(reuse, colour, [&](auto& painter) { shape::line(painter, x1, y1, x2, y2); });
}

void frame_reuse_box(FrameReuse& reuse, int x1, int y1, int x2, int y2, std::uint32_t colour) {
    draw(reuse, colour, [&](auto& painter) { shape::box(painter, x1, y1, x2, y2); });
}

void frame_reuse_fill_circle(FrameReuse& reuse, int x, int y, int radius, std::uint32_t colour) {
    draw(reuse, colour, [&](auto& painter) { shape::fill_circle(painter, x, y, radius); });
}
