#include "platform/display.h"
#include "platform/display_frame.h"
#include "platform/frame_cache.h"

// Two megabytes: a copy of the background besides the notes of the last frame.
static FrameCache cache;

void display_draw_begin() { frame_cache_begin(cache, display_frame()); }

void display_draw_end() { frame_cache_end(cache); }

void display_draw_forget() { frame_cache_forget(cache); }

void display_clear() { frame_cache_clear(cache, display_frame()); }

void display_text(int x, int y, const char* text, std::uint32_t colour) {
    frame_cache_text(cache, display_frame(), x, y, text, colour);
}

void display_line(int x1, int y1, int x2, int y2, std::uint32_t colour) {
    frame_cache_line(cache, display_frame(), x1, y1, x2, y2, colour);
}

void display_box(int x1, int y1, int x2, int y2, std::uint32_t colour) {
    frame_cache_box(cache, display_frame(), x1, y1, x2, y2, colour);
}

void display_fill_circle(int x, int y, int radius, std::uint32_t colour) {
    frame_cache_fill_circle(cache, display_frame(), x, y, radius, colour);
}
