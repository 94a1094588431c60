/*
 * Draws straight into a frame by handing a Paint to the shape walks, keeping nothing between
 * calls. The walks clip first, so Paint indexes the pixels unchecked and must be given only
 * coordinates on the screen.
 */
#include "game/frame.h"

#include <algorithm>
#include <cstdint>

#include "game/frame_shapes.h"

namespace {

struct Paint {
    Frame& frame;
    std::uint32_t colour;
    void pixel(shape::Coord x, shape::Coord y) { frame.pixels[y][x] = colour; }
    void row(shape::Coord y, shape::Coord x1, shape::Coord x2) {
        // x2 is painted too, while std::fill stops before its end, hence the + 1: x1 = x2 = 5 sets
        // one pixel.
        std::fill(&frame.pixels[y][x1], &frame.pixels[y][x2] + 1, colour);
    }
    void column(shape::Coord x, shape::Coord y1, shape::Coord y2) {
        frame_fill_column(&frame.pixels[y1][x], y2 - y1 + 1, colour);
    }
};

}  // namespace

void frame_clear(Frame& frame) { std::fill_n(&frame.pixels[0][0], kScreenWidth * kScreenHeight, kFrameBlack); }

void frame_line(Frame& frame, int x1, int y1, int x2, int y2, std::uint32_t colour) {
    Paint paint{frame, colour};
    shape::line(paint, x1, y1, x2, y2);
}

void frame_box(Frame& frame, int x1, int y1, int x2, int y2, std::uint32_t colour) {
    Paint paint{frame, colour};
    shape::box(paint, x1, y1, x2, y2);
}

void frame_fill_circle(Frame& frame, int x, int y, int radius, std::uint32_t colour) {
    Paint paint{frame, colour};
    shape::fill_circle(paint, x, y, radius);
}

void frame_text(Frame& frame, int x, int y, const char* text, std::uint32_t colour) {
    Paint paint{frame, colour};
    shape::text(paint, x, y, text);
}
