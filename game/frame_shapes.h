#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "game/font8x8.h"
#include "game/frame.h"

// How each drawing operation finds its pixels, walked once for any painter:
// frame.cpp's paints them, canvas.cpp's also note where they went. The
// shapes clip to the screen, so a painter is told only pixels, rows and
// columns that lie on it:
//   painter.pixel(x, y)
//   painter.row(y, x1, x2)       x1 <= x2, both included
//   painter.column(x, y1, y2)    y1 <= y2, both included
// Coordinates are widened to 64 bits inside, so that no sum or difference of
// two 32-bit coordinates can overflow, however far off the screen they lie.

namespace shape {

using Coord = std::int64_t;

template <typename Painter>
void plot(Painter& painter, Coord x, Coord y) {
    if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) painter.pixel(x, y);
}

template <typename Painter>
void clipped_row(Painter& painter, Coord y, Coord x1, Coord x2) {
    if (y < 0 || y >= kScreenHeight) return;
    x1 = std::max<Coord>(x1, 0);
    x2 = std::min<Coord>(x2, kScreenWidth - 1);
    if (x1 <= x2) painter.row(y, x1, x2);
}

template <typename Painter>
void clipped_column(Painter& painter, Coord x, Coord y1, Coord y2) {
    if (x < 0 || x >= kScreenWidth) return;
    y1 = std::max<Coord>(y1, 0);
    y2 = std::min<Coord>(y2, kScreenHeight - 1);
    if (y1 <= y2) painter.column(x, y1, y2);
}

template <typename Painter>
[[gnu::noinline]] void long_line(Painter& painter, int x1, int y1, int x2, int y2) {
    const Coord dx = Coord{x2} - x1;
    const Coord dy = Coord{y2} - y1;
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    const Coord major = x_major ? std::llabs(dx) : std::llabs(dy);
    const Coord minor = x_major ? std::llabs(dy) : std::llabs(dx);
    if (major == 0) {
        plot(painter, x1, y1);
        return;
    }
    // Towards the far end on each axis; a minor of 0 never takes a step.
    const Coord major_step = (x_major ? dx : dy) < 0 ? -1 : 1;
    const Coord minor_step = (x_major ? dy : dx) < 0 ? -1 : 1;
    const Coord major_start = x_major ? x1 : y1;
    const Coord minor_start = x_major ? y1 : x1;
    const Coord major_last_pixel = (x_major ? kScreenWidth : kScreenHeight) - 1;

    // Only the steps whose major coordinate is on the screen are walked, so a
    // line reaching far off the screen costs no more than one across it.
    Coord first = 0;
    Coord last = major;
    if (major_step > 0) {
        first = std::max<Coord>(first, -major_start);
        last = std::min<Coord>(last, major_last_pixel - major_start);
    } else {
        first = std::max<Coord>(first, major_start - major_last_pixel);
        last = std::min<Coord>(last, major_start);
    }
    if (first > last) return;

    // At step i the minor coordinate is off by floor((2 i minor + major) / (2 major)):
    // the pixel nearest the true line. remainder carries that fraction.
    const Coord two_major = 2 * major;
    Coord minor_offset = 0;
    Coord remainder = major;
    if (first > 0) {
        const __int128 numerator = static_cast<__int128>(2 * first) * minor + major;
        minor_offset = static_cast<Coord>(numerator / two_major);
        remainder = static_cast<Coord>(numerator % two_major);
    }
    Coord major_at = major_start + major_step * first;
    Coord minor_at = minor_start + minor_step * minor_offset;
    for (Coord i = first; i <= last; ++i) {
        if (x_major) {
            plot(painter, major_at, minor_at);
        } else {
            plot(painter, minor_at, major_at);
        }
        major_at += major_step;
        remainder += 2 * minor;
        if (remainder >= two_major) {
            remainder -= two_major;
            minor_at += minor_step;
        }
    }
}

// Bresenham's line, both ends included.
template <typename Painter>
void line(Painter& painter, int x1, int y1, int x2, int y2) {
    // A line of one or two pixels is its two ends: each car of a frame is one.
    // The longer lines are kept out of line, so that this costs a few
    // instructions and no saving of registers.
    if (std::llabs(Coord{x2} - x1) <= 1 && std::llabs(Coord{y2} - y1) <= 1) {
        plot(painter, x1, y1);
        plot(painter, x2, y2);
    } else {
        long_line(painter, x1, y1, x2, y2);
    }
}

// The one-pixel border of the rectangle, corners in either order.
template <typename Painter>
void box(Painter& painter, int x1, int y1, int x2, int y2) {
    const Coord left = std::min(x1, x2);
    const Coord right = std::max(x1, x2);
    const Coord top = std::min(y1, y2);
    const Coord bottom = std::max(y1, y2);
    clipped_row(painter, top, left, right);
    if (bottom != top) clipped_row(painter, bottom, left, right);
    clipped_column(painter, left, top + 1, bottom - 1);
    if (right != left) clipped_column(painter, right, top + 1, bottom - 1);
}

// Bresenham's circle: each point (dx, dy) of one octant gives the half widths
// of four rows; a row drawn twice gets the same span or a shorter one.
template <typename Painter>
void fill_circle(Painter& painter, int x, int y, int radius) {
    if (radius < 0) return;
    Coord dx = 0;
    Coord dy = radius;
    Coord decision = 3 - 2 * Coord{radius};
    const Coord cx = x;
    const Coord cy = y;
    while (dy >= dx) {
        clipped_row(painter, cy + dy, cx - dx, cx + dx);
        clipped_row(painter, cy - dy, cx - dx, cx + dx);
        clipped_row(painter, cy + dx, cx - dy, cx + dy);
        clipped_row(painter, cy - dx, cx - dy, cx + dy);
        ++dx;
        if (decision > 0) {
            --dy;
            decision += 4 * (dx - dy) + 10;
        } else {
            decision += 4 * dx + 6;
        }
    }
}

template <typename Painter>
void text(Painter& painter, int x, int y, const char* characters) {
    Coord left = x;
    for (const char* c = characters; *c != '\0'; ++c, left += 8) {
        if (left >= kScreenWidth) return;
        if (left + 8 <= 0 || Coord{y} + 8 <= 0 || y >= kScreenHeight) continue;
        const std::uint8_t* glyph = kFont8x8[static_cast<std::uint8_t>(*c)];
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                if (glyph[row] & (0x80 >> column)) plot(painter, left + column, Coord{y} + row);
            }
        }
    }
}

}  // namespace shape
