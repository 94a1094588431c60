#pragma once

#include <cstdint>

#include "game/frame.h"

// The 800 x 600 frame shown on a drawing area of any size that holds it: at
// the largest 4:3 rectangle that fits, centred on black, each picture pixel a
// block of device pixels by nearest neighbour. Only the pixels that changed
// since the frame shown last are scaled again, and only the bands of rows
// that hold them are sent to the screen.
//
// Nearest neighbour rather than a whole-factor enlargement smoothed down to
// size: at a whole factor both give k x k blocks; in between, each picture
// pixel stays one colour of the game's own, a block one or two device pixels
// wide by turns (every one-pixel line kept), where smoothing blurs each edge
// over a device pixel. And it is cheap: a changed picture pixel is its own
// block alone, where a smoothed one bleeds into its neighbours', and a whole
// frame at 1440 x 1080 took 1.5 ms against 16 ms smoothed (docs/performance.md).

struct ScreenRect {
    int x, y, width, height;
};

// Where the picture lies on a drawing area of width x height: the largest 4:3
// rectangle that fits, centred. On an area smaller than the frame, which would
// lose lines, the frame's middle at one device pixel a picture pixel.
ScreenRect picture_rect(int width, int height);

// Picture rows a band holds: the rectangles sent to the screen are the
// changed part of each band.
constexpr int kBandRows = 16;
constexpr int kBandCount = (kScreenHeight + kBandRows - 1) / kBandRows;

struct FrameScaler {
    std::uint32_t* pixels;  // the drawing area's 32-bit pixels, row by row
    int pitch;              // 32-bit words from one row to the next
    int width, height;
    bool swap_red_blue;  // the area's words are 0x00BBGGRR rather than the frame's 0xAARRGGBB
    ScreenRect picture;
    // Picture column c covers device columns column_start[c] to
    // column_start[c + 1] - 1 (none where the area cuts it off), and rows alike.
    std::int32_t column_start[kScreenWidth + 1];
    std::int32_t row_start[kScreenHeight + 1];
    Frame last;          // the frame as the area shows it
    bool redraw_needed;  // the area holds nothing of it yet
};

// Points the scaler at a drawing area; the next frame is shown in full, on
// black. pitch_bytes is a whole number of 32-bit words.
void frame_scaler_target(FrameScaler& scaler, void* pixels, int pitch_bytes, int width, int height, bool swap_red_blue);

// Shows the frame on the drawing area: scales what differs from the frame shown
// last and writes to changed the rectangles of the area it wrote, at most
// kBandCount of them, in order from the top; returns how many.
int frame_scaler_show(FrameScaler& scaler, const Frame& frame, ScreenRect* changed);
