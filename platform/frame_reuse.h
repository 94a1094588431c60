#pragma once

#include <cstdint>

#include "platform/frame.h"

// Drawing frames so that the work of the last one is not done again. While
// the camera stands still, a frame's background is the last one's: it is kept,
// and only the last overlay is taken off it, by putting back what each of its
// pixels covered. When the camera moves, the clear sets black only the pixels
// drawn since the last clear, as all others already are. Whatever the
// facility cannot be sure of (the first frame, a frame buffer changed by other
// means) is drawn in full. Either way the frame is the one that drawing each
// operation in turn would give.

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
    FramePart part;  // of the frame begun; none between frames
    // While complete, every pixel of the target that may not be black lies in
    // a noted run or among the overlay's pixels.
    bool complete;
    PixelRun runs[kNotedRunCapacity];
    std::int32_t run_count;
    CoveredPixel overlay[kOverlayPixelCapacity];
    std::int32_t overlay_count;
    // The target shows the background drawn under kept_key, with no more over
    // it than the overlay, which taking it off removes.
    bool background_kept;
    std::uint64_t kept_key;
    // This frame's key, and whether a clear began its background after it.
    bool keyed;
    bool cleared_under_key;
    std::uint64_t key;
};

// A frame's drawing into target, at the facility's outermost lock and unlock.
void frame_reuse_begin(FrameReuse& reuse, Frame& target);
void frame_reuse_end(FrameReuse& reuse);

// The target's pixels changed by other means than these calls.
void frame_reuse_forget(FrameReuse& reuse);

// As display.h's calls of the same names.
bool frame_reuse_background(FrameReuse& reuse, std::uint64_t key);
void frame_reuse_begin_overlay(FrameReuse& reuse);
void frame_reuse_clear(FrameReuse& reuse);
void frame_reuse_text(FrameReuse& reuse, int x, int y, const char* text, std::uint32_t colour);
void frame_reuse_line(FrameReuse& reuse, int x1, int y1, int x2, int y2, std::uint32_t colour);
void frame_reuse_box(FrameReuse& reuse, int x1, int y1, int x2, int y2, std::uint32_t colour);
void frame_reuse_fill_circle(FrameReuse& reuse, int x, int y, int radius, std::uint32_t colour);
