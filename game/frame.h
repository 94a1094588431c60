#pragma once

#include <cstdint>

// The game's picture: an 800 x 600 frame of 32-bit pixels, and the drawing
// operations on it. Colours are 0xAARRGGBB words stored as given, with no
// blending; whatever falls outside the frame is clipped without error,
// whatever the coordinates.

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

constexpr std::uint32_t kFrameBlack = 0xFF000000;

// The colour of a frame's word, 0xAARRGGBB, with red and blue changed round:
// 0x00BBGGRR, red in the lowest byte, as some screens take their pixels (a
// surface of BGR888, a canvas's bytes red, green, blue and alpha).
constexpr std::uint32_t red_first(std::uint32_t pixel) {
    return (pixel & 0x0000FF00u) | (pixel & 0x000000FFu) << 16 | (pixel >> 16 & 0x000000FFu);
}

// How a frame's words hold their colours: as the game names them, or red
// first with the alpha kept, 0xAABBGGRR, for a screen that takes its pixels
// so and then needs no pixel rewritten. Black is the same either way.
enum class ColourOrder : std::uint8_t { as_named, red_first };

struct Frame {
    std::uint32_t pixels[kScreenHeight][kScreenWidth];
};

void frame_clear(Frame& frame);

// Sets count pixels of one column, from top down. A column sets one pixel a
// row, each in a cache line of its own, and the block outlines' columns are
// most of what a frame with a moving camera paints and clears: unrolled, the
// walk costs about half as many instructions a pixel, and that frame a sixth
// less time.
inline void frame_fill_column(std::uint32_t* top, std::int64_t count, std::uint32_t colour) {
#pragma GCC unroll 8
    for (std::int64_t n = 0; n < count; ++n) top[n * kScreenWidth] = colour;
}

// Bresenham's line, both ends included.
void frame_line(Frame& frame, int x1, int y1, int x2, int y2, std::uint32_t colour);

// The one-pixel border of the rectangle with corners (x1, y1) and (x2, y2),
// both included, in either order; the inside is left untouched.
void frame_box(Frame& frame, int x1, int y1, int x2, int y2, std::uint32_t colour);

// A filled circle of aspect 1, its rows the spans between the points of
// Bresenham's circle: for radius 4 the rows 0, +-1 span -4..4, +-2 span -3..3,
// +-3 span -2..2 and +-4 span -1..1. A negative radius draws nothing.
void frame_fill_circle(Frame& frame, int x, int y, int radius, std::uint32_t colour);

// 8 x 8 code page 437 text: pixel (c, r) of the glyph of character i lands at
// (x + 8i + c, y + r); only the glyph's set bits are drawn.
void frame_text(Frame& frame, int x, int y, const char* text, std::uint32_t colour);
