#pragma once

#include <cstdint>

#include "game/frame.h"

// The drawing calls a frame is drawn with, and what they note of each frame
// so that the next one need not do its work again (canvas.cpp says how).
//
// A frame is drawn between canvas_begin and canvas_end, and only there; a
// debug build stops at drawing anywhere else. It has two layers: a
// background, begun by canvas_clear (what the camera sees of the city), and
// an overlay over it, from canvas_begin_overlay on (what moves: the cars and
// the dot). A caller whose background is the same picture whenever some key
// is (the camera position) says so first thing in the frame:
// canvas_reuse_background(key) is true when the last frame had that key, and
// then puts its background back, the overlay taken off, so that the caller
// draws only the new overlay; false means the caller draws the background.
// Either way every frame is the one that drawing each operation in turn would
// give.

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

// Some 180 KB; its owner keeps it beside the frame buffer it draws on. All
// zero is a canvas that has drawn nothing yet.
struct Canvas {
    Frame* target;   // of the frame begun, or the last one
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
    // How the target's words hold the colours drawn.
    ColourOrder order;
};

// The frame that follows is drawn into target. A target other than the last
// frame's is drawn in full.
void canvas_begin(Canvas& canvas, Frame& target);
// The frame is finished.
void canvas_end(Canvas& canvas);
// True between canvas_begin and canvas_end.
bool canvas_drawing(const Canvas& canvas);

// The target's pixels were changed by other means than the drawing calls (a
// window's surface made anew, a clear): the next frame is drawn in full.
void canvas_forget(Canvas& canvas);

// The colours drawn from now on are written in this order (as named at
// first); the next frame is drawn in full when it changes.
void canvas_set_colour_order(Canvas& canvas, ColourOrder order);

bool canvas_reuse_background(Canvas& canvas, std::uint64_t key);
void canvas_begin_overlay(Canvas& canvas);

// Drawing into the target; see frame.h for what each draws.
void canvas_clear(Canvas& canvas);
void canvas_text(Canvas& canvas, int x, int y, const char* text, std::uint32_t colour);
void canvas_line(Canvas& canvas, int x1, int y1, int x2, int y2, std::uint32_t colour);
void canvas_box(Canvas& canvas, int x1, int y1, int x2, int y2, std::uint32_t colour);
void canvas_fill_circle(Canvas& canvas, int x, int y, int radius, std::uint32_t colour);
