#include "platform/display.h"
#include "platform/display_frame.h"

void display_clear() { frame_clear(display_frame()); }

void display_text(int x, int y, const char* text, std::uint32_t colour) {
    frame_text(display_frame(), x, y, text, colour);
}

void display_line(int x1, int y1, int x2, int y2, std::uint32_t colour) {
    frame_line(display_frame(), x1, y1, x2, y2, colour);
}

void display_box(int x1, int y1, int x2, int y2, std::uint32_t colour) {
    frame_box(display_frame(), x1, y1, x2, y2, colour);
}

void display_fill_circle(int x, int y, int radius, std::uint32_t colour) {
    frame_fill_circle(display_frame(), x, y, radius, colour);
}
