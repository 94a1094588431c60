#include "platform/frame.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>

#include "platform/font8x8.h"

// Coordinates are widened to 64 bits inside, so that no sum or difference of
// two 32-bit coordinates can overflow, however far off the screen they lie.
using Coord = std::int64_t;

// Every shape is walked once, for two uses: painting it, and painting it
// while noting where its pixels went. A painter is told only pixels and row
// spans that lie on the screen.
struct Paint {
    Frame& frame;
    std::uint32_t colour;
    void pixel(Coord x, Coord y) const { frame.pixels[y][x] = colour; }
    void span(Coord y, Coord x1, Coord x2) const { std::fill(&frame.pixels[y][x1], &frame.pixels[y][x2] + 1, colour); }
};

// The count is the caller's local while a shape is painted, so that it stays
// in a register rather than being read back after every pixel.
struct PaintNoting {
    Frame& frame;
    std::uint32_t colour;
    std::int32_t* index;
    std::int32_t& count;
    void note(Coord x, Coord y) const {
        if (count < kNotedPixelCapacity) index[count] = static_cast<std::int32_t>(y * kFrameWidth + x);
        ++count;
    }
    void pixel(Coord x, Coord y) const {
        frame.pixels[y][x] = colour;
        note(x, y);
    }
    void span(Coord y, Coord x1, Coord x2) const {
        std::fill(&frame.pixels[y][x1], &frame.pixels[y][x2] + 1, colour);
        for (Coord x = x1; x <= x2; ++x) note(x, y);
    }
};

// Paints a shape with a noting painter: draw(painter) walks the shape.
template <typename Draw>
static void paint_noting(Frame& frame, std::uint32_t colour, PixelNotes& notes, const Draw& draw) {
    std::int32_t count = notes.count;
    draw(PaintNoting{frame, colour, notes.index, count});
    notes.overflowed = notes.overflowed || count > kNotedPixelCapacity;
    notes.count = std::min(count, kNotedPixelCapacity);
}

template <typename Painter>
static void plot(const Painter& painter, Coord x, Coord y) {
    if (x >= 0 && x < kFrameWidth && y >= 0 && y < kFrameHeight) painter.pixel(x, y);
}

template <typename Painter>
static void horizontal_span(const Painter& painter, Coord y, Coord x1, Coord x2) {
    if (y < 0 || y >= kFrameHeight) return;
    x1 = std::max<Coord>(x1, 0);
    x2 = std::min<Coord>(x2, kFrameWidth - 1);
    if (x1 > x2) return;
    painter.span(y, x1, x2);
}

template <typename Painter>
static void vertical_span(const Painter& painter, Coord x, Coord y1, Coord y2) {
    if (x < 0 || x >= kFrameWidth) return;
    y1 = std::max<Coord>(y1, 0);
    y2 = std::min<Coord>(y2, kFrameHeight - 1);
    for (Coord y = y1; y <= y2; ++y) painter.pixel(x, y);
}

// Where wide characters are 32-bit words, as on Linux, the C library's fill of
// them is its fastest fill of a word pattern: as fast as memset, a quarter
// faster than std::fill. Windows has 16-bit wide characters.
void frame_clear(Frame& frame) {
    std::uint32_t* const first = &frame.pixels[0][0];
    if constexpr (sizeof(wchar_t) == sizeof(std::uint32_t)) {
        std::wmemset(reinterpret_cast<wchar_t*>(first), static_cast<wchar_t>(kFrameBlack), kFrameWidth * kFrameHeight);
    } else {
        std::fill_n(first, kFrameWidth * kFrameHeight, kFrameBlack);
    }
}

static Coord sign(Coord v) { return (v > 0) - (v < 0); }

template <typename Painter>
[[gnu::noinline]] static void long_line(const Painter& painter, int x1, int y1, int x2, int y2) {
    const Coord dx = Coord{x2} - x1;
    const Coord dy = Coord{y2} - y1;
    const bool x_major = std::abs(dx) >= std::abs(dy);
    const Coord major = x_major ? std::abs(dx) : std::abs(dy);
    const Coord minor = x_major ? std::abs(dy) : std::abs(dx);
    if (major == 0) {
        plot(painter, x1, y1);
        return;
    }
    const Coord major_step = sign(x_major ? dx : dy);
    const Coord minor_step = sign(x_major ? dy : dx);
    const Coord major_start = x_major ? x1 : y1;
    const Coord minor_start = x_major ? y1 : x1;
    const Coord major_last_pixel = (x_major ? kFrameWidth : kFrameHeight) - 1;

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

template <typename Painter>
static void line(const Painter& painter, int x1, int y1, int x2, int y2) {
    // A line of one or two pixels is its two ends: each car of a frame is one.
    // The longer lines are kept out of line, so that this costs a few
    // instructions and no saving of registers.
    if (std::abs(Coord{x2} - x1) <= 1 && std::abs(Coord{y2} - y1) <= 1) {
        plot(painter, x1, y1);
        plot(painter, x2, y2);
    } else {
        long_line(painter, x1, y1, x2, y2);
    }
}

void frame_line(Frame& frame, int x1, int y1, int x2, int y2, std::uint32_t colour) {
    line(Paint{frame, colour}, x1, y1, x2, y2);
}

void frame_line_noting(Frame& frame, int x1, int y1, int x2, int y2, std::uint32_t colour, PixelNotes& notes) {
    paint_noting(frame, colour, notes, [&](const PaintNoting& painter) { line(painter, x1, y1, x2, y2); });
}

template <typename Painter>
static void box(const Painter& painter, int x1, int y1, int x2, int y2) {
    const Coord left = std::min(x1, x2);
    const Coord right = std::max(x1, x2);
    const Coord top = std::min(y1, y2);
    const Coord bottom = std::max(y1, y2);
    horizontal_span(painter, top, left, right);
    horizontal_span(painter, bottom, left, right);
    vertical_span(painter, left, top + 1, bottom - 1);
    vertical_span(painter, right, top + 1, bottom - 1);
}

void frame_box(Frame& frame, int x1, int y1, int x2, int y2, std::uint32_t colour) {
    box(Paint{frame, colour}, x1, y1, x2, y2);
}

void frame_box_noting(Frame& frame, int x1, int y1, int x2, int y2, std::uint32_t colour, PixelNotes& notes) {
    paint_noting(frame, colour, notes, [&](const PaintNoting& painter) { box(painter, x1, y1, x2, y2); });
}

template <typename Painter>
static void fill_circle(const Painter& painter, int x, int y, int radius) {
    if (radius < 0) return;
    // Bresenham's circle: each point (dx, dy) of one octant gives the half
    // widths of four rows; a row drawn twice gets the same span or a shorter one.
    Coord dx = 0;
    Coord dy = radius;
    Coord decision = 3 - 2 * Coord{radius};
    const Coord cx = x;
    const Coord cy = y;
    while (dy >= dx) {
        horizontal_span(painter, cy + dy, cx - dx, cx + dx);
        horizontal_span(painter, cy - dy, cx - dx, cx + dx);
        horizontal_span(painter, cy + dx, cx - dy, cx + dy);
        horizontal_span(painter, cy - dx, cx - dy, cx + dy);
        ++dx;
        if (decision > 0) {
            --dy;
            decision += 4 * (dx - dy) + 10;
        } else {
            decision += 4 * dx + 6;
        }
    }
}

void frame_fill_circle(Frame& frame, int x, int y, int radius, std::uint32_t colour) {
    fill_circle(Paint{frame, colour}, x, y, radius);
}

void frame_fill_circle_noting(Frame& frame, int x, int y, int radius, std::uint32_t colour, PixelNotes& notes) {
    paint_noting(frame, colour, notes, [&](const PaintNoting& painter) { fill_circle(painter, x, y, radius); });
}

template <typename Painter>
static void text(const Painter& painter, int x, int y, const char* characters) {
    Coord left = x;
    for (const char* c = characters; *c != '\0'; ++c, left += 8) {
        if (left >= kFrameWidth) return;
        if (left + 8 <= 0 || Coord{y} + 8 <= 0 || y >= kFrameHeight) continue;
        const std::uint8_t* glyph = kFont8x8[static_cast<std::uint8_t>(*c)];
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                if (glyph[row] & (0x80 >> column)) plot(painter, left + column, Coord{y} + row);
            }
        }
    }
}

void frame_text(Frame& frame, int x, int y, const char* characters, std::uint32_t colour) {
    text(Paint{frame, colour}, x, y, characters);
}

void frame_text_noting(Frame& frame, int x, int y, const char* characters, std::uint32_t colour, PixelNotes& notes) {
    paint_noting(frame, colour, notes, [&](const PaintNoting& painter) { text(painter, x, y, characters); });
}
