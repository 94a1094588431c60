/*
 * One static record holds the frame, open flag and caption: the display calls write it, and the
 * headless_ functions read it back.
 */
#include "platform/display_headless.h"

#include "platform/main_loop.h"

static struct {
    Frame frame;
    bool open;
    Title title;
} headless;

// Never returns nullptr; a repeated open hands out the same buffer, black again and without its
// caption.
Frame* display_open() {
    frame_clear(headless.frame);
    headless.open = true;
    headless.title = Title{};
    return &headless.frame;
}

void display_set_title(const char* text) { headless.title = title_of(text); }

// Frame and caption stay readable until the next open resets them.
void display_close() { headless.open = false; }

// The window is the picture, a pixel a pixel.
bool display_picture_point(int window_x, int window_y, ScreenPoint& point) {
    // The far edges are exclusive: (799, 599) is the last pixel, (800, 599) is off, and then point
    // is left untouched.
    if (window_x < 0 || window_y < 0 || window_x >= kScreenWidth || window_y >= kScreenHeight) return false;
    point = {window_x, window_y};
    return true;
}

const Frame& headless_frame() { return headless.frame; }

bool headless_is_open() { return headless.open; }

const char* headless_title() { return headless.title.text; }
