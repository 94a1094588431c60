#include <cassert>

#include "platform/display.h"
#include "platform/display_frame.h"
#include "platform/frame_reuse.h"

// What the last frames drew, for the next to reuse: some 200 KB.
static FrameReuse reuse;

void display_draw_begin(Frame& target) { frame_reuse_begin(reuse, target); }

void display_draw_end() { frame_reuse_end(reuse); }

void display_draw_forget() { frame_reuse_forget(reuse); }

bool display_drawing() { return reuse.part != FramePart::none; }

static void expect_drawing() {
    assert(display_drawing() && "drawing happens between display_lock and display_unlock_all_lines");
}

bool display_reuse_background(std::uint64_t key) {
    expect_drawing();
    return frame_reuse_background(reuse, key);
}

void display_begin_overlay() {
    expect_drawing();
    frame_reuse_begin_overlay(reuse);
}

void display_clear() {
    expect_drawing();
    frame_reuse_clear(reuse);
}

void display_text(int x, int y, const char* text, std::uint32_t colour) {
    expect_drawing();
    frame_reuse_text(reuse, x, y, text, colour);
}

void display_line(int x1, int y1, int x2, int y2, std::uint32_t colour) {
    expect_drawing();
    frame_reuse_line(reuse, x1, y1, x2, y2, colour);
}

void display_box(int x1, int y1, int x2, int y2, std::uint32_t colour) {
    expect_drawing();
    frame_reuse_box(reuse, x1, y1, x2, y2, colour);
}

void display_fill_circle(int x, int y, int radius, std::uint32_t colour) {
    expect_drawing();
    frame_reuse_fill_circle(reuse, x, y, radius, colour);
}
