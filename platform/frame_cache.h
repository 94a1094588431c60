#pragma once

#include <cstdint>

#include "platform/frame.h"

// Drawing that skips what the last frame already drew. A frame that begins
// with a clear is a background (the clear and the text and boxes after it)
// with an overlay of lines and circles over it, and the cache notes every
// pixel each paints. While the camera stands still, frame after frame has the
// same background: then only the pixels the last overlay painted are put back
// from a copy of the background before the new overlay is drawn. When the
// background changes, the clear sets only the noted pixels black, as all the
// others are. Every frame is the very frame that drawing each operation in
// turn would give; only the work differs.

constexpr int kCachedBackgroundOps = 256;
constexpr int kCachedTextLength = 32;

enum class BackgroundKind : std::int32_t { clear, text, box };

struct BackgroundOp {
    BackgroundKind kind;
    std::int32_t x1, y1, x2, y2;
    std::uint32_t colour;
    char text[kCachedTextLength + 1];
};

enum class CachePhase {
    outside,     // no frame begun: operations are drawn at once
    fresh,       // a frame begun, nothing drawn yet
    matching,    // begun with a clear; the background so far is the last one's, not yet drawn
    background,  // drawing and noting a new background
    overlay,     // drawing and noting the overlay
    untracked,   // drawing without noting: the next frame is drawn in full
};

struct FrameCache {
    Frame background;  // the picture of background_ops alone, when background_ready
    bool background_ready;
    BackgroundOp background_ops[kCachedBackgroundOps];
    std::int32_t background_count;
    // Every pixel painted since the clear, from overlay_start on the
    // overlay's; every other pixel of the target is black.
    PixelNotes painted;
    std::int32_t overlay_start;
    // The target holds the picture of background_ops with the overlay over
    // it, and painted is complete.
    bool target_known;
    Frame* target;
    CachePhase phase;
    std::int32_t matched;  // background ops of this frame that equal the last ones
};

// A frame's drawing into target, between the facility's outermost lock and
// unlock; until the end, the target may not yet show what was drawn.
void frame_cache_begin(FrameCache& cache, Frame& target);
void frame_cache_end(FrameCache& cache);

// The target's pixels change by other means than these calls. Between
// frames, call it at any time; within a frame, before the change: what is
// held back is drawn first, and the rest of the frame in full.
void frame_cache_forget(FrameCache& cache);

// As frame.h's operations, into target (the begun frame's, inside a frame).
void frame_cache_clear(FrameCache& cache, Frame& target);
void frame_cache_text(FrameCache& cache, Frame& target, int x, int y, const char* text, std::uint32_t colour);
void frame_cache_box(FrameCache& cache, Frame& target, int x1, int y1, int x2, int y2, std::uint32_t colour);
void frame_cache_line(FrameCache& cache, Frame& target, int x1, int y1, int x2, int y2, std::uint32_t colour);
void frame_cache_fill_circle(FrameCache& cache, Frame& target, int x, int y, int radius, std::uint32_t colour);
