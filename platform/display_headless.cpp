/*
 * Stands in for a window with one static record: opening blanks its frame and lends it for
 * drawing, and the queries read the record back.
 */
#include "platform/display_headless.h"

#include "platform/main_loop.h"

static struct {
    Frame frame;
    bool open;
    Title title;
} headless;

Frame* display_open() {
    frame_clear(headless.frame);
    headless.open = true;
    headless.title = Title{};
    return &headless.frame;
}

void display_set_title(const char* text) { headless.title = title_of(text); }

// Frame and title stay readable after closing.
void display_close() { headless.open = false; }

const Frame& headless_frame() { return headless.frame; }

bool headless_is_open() { return headless.open; }

const char* headless_title() { return headless.title.text; }
