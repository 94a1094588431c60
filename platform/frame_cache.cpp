#include "platform/frame_cache.h"

#include <cstring>

static void paint_background_op(Frame& frame, const BackgroundOp& op) {
    switch (op.kind) {
        case BackgroundKind::clear: frame_clear(frame); break;
        case BackgroundKind::text: frame_text(frame, op.x1, op.y1, op.text, op.colour); break;
        case BackgroundKind::box: frame_box(frame, op.x1, op.y1, op.x2, op.y2, op.colour); break;
    }
}

static bool same_op(const BackgroundOp& a, const BackgroundOp& b) {
    return a.kind == b.kind && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.colour == b.colour &&
           std::strcmp(a.text, b.text) == 0;
}

// Sets the target black. A known target is black but for its painted pixels.
static void clear_target(FrameCache& cache) {
    if (cache.target_known && !cache.painted.overflowed) {
        std::uint32_t* target = &cache.target->pixels[0][0];
        for (std::int32_t i = 0; i < cache.painted.count; ++i) target[cache.painted.index[i]] = kFrameBlack;
    } else {
        frame_clear(*cache.target);
    }
    cache.painted.count = 0;
    cache.painted.overflowed = false;
    cache.overlay_start = 0;
}

// Drawing without noting: the next frame is drawn in full.
static void stop_noting(FrameCache& cache);

static void draw_background_op(FrameCache& cache, const BackgroundOp& op) {
    Frame& target = *cache.target;
    switch (op.kind) {
        case BackgroundKind::clear: clear_target(cache); break;
        case BackgroundKind::text: frame_text_noting(target, op.x1, op.y1, op.text, op.colour, cache.painted); break;
        case BackgroundKind::box: frame_box_noting(target, op.x1, op.y1, op.x2, op.y2, op.colour, cache.painted); break;
    }
    if (cache.painted.overflowed) stop_noting(cache);
}

// The background differs from the last one after `matched` equal
// operations: those are drawn now, and drawing goes on directly.
static void draw_held_back(FrameCache& cache) {
    cache.phase = CachePhase::background;
    cache.background_count = cache.matched;
    cache.background_ready = false;
    for (std::int32_t i = 0; i < cache.matched; ++i) draw_background_op(cache, cache.background_ops[i]);
}

// The background is the last one, which the target still shows under the
// last overlay: putting back the pixels that overlay painted leaves the
// background alone, ready for the new overlay.
static void reuse_background(FrameCache& cache) {
    if (!cache.background_ready) {
        for (std::int32_t i = 0; i < cache.background_count; ++i) {
            paint_background_op(cache.background, cache.background_ops[i]);
        }
        cache.background_ready = true;
    }
    std::uint32_t* target = &cache.target->pixels[0][0];
    const std::uint32_t* background = &cache.background.pixels[0][0];
    for (std::int32_t i = cache.overlay_start; i < cache.painted.count; ++i) {
        const std::int32_t at = cache.painted.index[i];
        target[at] = background[at];
    }
    cache.painted.count = cache.overlay_start;
    cache.phase = CachePhase::overlay;
}

// Ends what is held back, at the first overlay operation or at the end.
static void settle_background(FrameCache& cache) {
    if (cache.matched == cache.background_count) {
        reuse_background(cache);
    } else {
        draw_held_back(cache);
    }
}

static void stop_noting(FrameCache& cache) {
    if (cache.phase == CachePhase::outside) {
        cache.target_known = false;
        return;
    }
    if (cache.phase == CachePhase::matching) draw_held_back(cache);
    cache.phase = CachePhase::untracked;
}

static void background_op(FrameCache& cache, Frame& target, const BackgroundOp& op) {
    if (cache.phase == CachePhase::fresh) {
        if (op.kind != BackgroundKind::clear) {
            cache.phase = CachePhase::untracked;
        } else if (cache.target_known) {
            cache.phase = CachePhase::matching;
            cache.matched = 0;
        } else {
            cache.phase = CachePhase::background;
            cache.background_count = 0;
            cache.background_ready = false;
        }
    }
    if (cache.phase == CachePhase::matching) {
        if (cache.matched < cache.background_count && same_op(op, cache.background_ops[cache.matched])) {
            ++cache.matched;
            return;
        }
        draw_held_back(cache);
    }
    if (cache.phase == CachePhase::background && cache.background_count < kCachedBackgroundOps) {
        cache.background_ops[cache.background_count++] = op;
        draw_background_op(cache, op);
        return;
    }
    stop_noting(cache);
    paint_background_op(target, op);
}

// Whether an overlay operation is to be drawn noting its pixels; the first
// of a frame ends its background. Kept out of line: the thousands of cars
// after it find the frame in its overlay at once.
[[gnu::noinline]] static bool start_noting_overlay(FrameCache& cache) {
    if (cache.phase == CachePhase::fresh) cache.phase = CachePhase::untracked;
    if (cache.phase == CachePhase::matching) settle_background(cache);
    if (cache.phase == CachePhase::background) {
        cache.phase = CachePhase::overlay;
        cache.overlay_start = cache.painted.count;
    }
    if (cache.phase == CachePhase::overlay) return true;
    stop_noting(cache);
    return false;
}

static bool noting_overlay(FrameCache& cache) {
    return cache.phase == CachePhase::overlay || start_noting_overlay(cache);
}

void frame_cache_begin(FrameCache& cache, Frame& target) {
    if (cache.target != &target) {
        cache.target = &target;
        cache.target_known = false;
    }
    cache.phase = CachePhase::fresh;
}

void frame_cache_end(FrameCache& cache) {
    if (cache.phase == CachePhase::matching) settle_background(cache);
    // A frame with no overlay has an empty one, after all its background.
    if (cache.phase == CachePhase::background) cache.overlay_start = cache.painted.count;
    if (cache.phase == CachePhase::background || cache.phase == CachePhase::overlay) {
        cache.target_known = true;
    } else if (cache.phase == CachePhase::untracked) {
        cache.target_known = false;
    }
    cache.phase = CachePhase::outside;
}

void frame_cache_forget(FrameCache& cache) {
    // Within a frame, what is held back is drawn in full now, and the rest of
    // the frame without noting.
    cache.target_known = false;
    if (cache.phase != CachePhase::outside) stop_noting(cache);
}

void frame_cache_clear(FrameCache& cache, Frame& target) {
    BackgroundOp op{};
    op.kind = BackgroundKind::clear;
    background_op(cache, target, op);
}

void frame_cache_text(FrameCache& cache, Frame& target, int x, int y, const char* text, std::uint32_t colour) {
    const std::size_t length = strnlen(text, kCachedTextLength + 1);
    if (length > kCachedTextLength) {
        stop_noting(cache);
        frame_text(target, x, y, text, colour);
        return;
    }
    BackgroundOp op{BackgroundKind::text, x, y, 0, 0, colour, {}};
    std::memcpy(op.text, text, length);
    background_op(cache, target, op);
}

void frame_cache_box(FrameCache& cache, Frame& target, int x1, int y1, int x2, int y2, std::uint32_t colour) {
    background_op(cache, target, BackgroundOp{BackgroundKind::box, x1, y1, x2, y2, colour, {}});
}

void frame_cache_line(FrameCache& cache, Frame& target, int x1, int y1, int x2, int y2, std::uint32_t colour) {
    if (noting_overlay(cache)) {
        frame_line_noting(target, x1, y1, x2, y2, colour, cache.painted);
        if (cache.painted.overflowed) stop_noting(cache);
    } else {
        frame_line(target, x1, y1, x2, y2, colour);
    }
}

void frame_cache_fill_circle(FrameCache& cache, Frame& target, int x, int y, int radius, std::uint32_t colour) {
    if (noting_overlay(cache)) {
        frame_fill_circle_noting(target, x, y, radius, colour, cache.painted);
        if (cache.painted.overflowed) stop_noting(cache);
    } else {
        frame_fill_circle(target, x, y, radius, colour);
    }
}
