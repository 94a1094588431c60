#include "platform/display_headless.h"

#include <cstring>

#include "platform/display_frame.h"

constexpr int kScanCodes = 128;
constexpr int kTitleCapacity = 127;

static struct {
    Frame frame;
    bool open;
    char title[kTitleCapacity + 1];
    int lock_depth;
    int frames_shown;
    bool keys_down[kScanCodes];
    KeyQueue queue;
} headless;

bool display_open(int width, int height, int /*bits_per_pixel*/, DisplayMode /*mode*/) {
    expect_outside_frame();
    if (width != kScreenWidth || height != kScreenHeight) return false;
    display_draw_forget();
    frame_clear(headless.frame);
    headless.open = true;
    headless.title[0] = '\0';
    headless.lock_depth = 0;
    headless.frames_shown = 0;
    headless_release_all_keys();
    key_queue_clear(headless.queue);
    return true;
}

void display_set_title(const char* text) {
    expect_outside_frame();
    std::strncpy(headless.title, text, kTitleCapacity);
    headless.title[kTitleCapacity] = '\0';
}

void display_lock() {
    if (headless.lock_depth++ == 0) display_draw_begin(headless.frame);
}

void display_unlock_all_lines() {
    if (headless.lock_depth == 0) return;
    if (--headless.lock_depth == 0) {
        display_draw_end();
        ++headless.frames_shown;
    }
}

bool display_key_down(int scan_code) {
    return scan_code >= 0 && scan_code < kScanCodes && headless.keys_down[scan_code];
}

KeyText display_next_key() { return key_queue_pop(headless.queue); }

void display_pause(int /*milliseconds*/) { expect_outside_frame(); }

void display_close() {
    expect_outside_frame();
    headless.open = false;
}

const Frame& headless_frame() { return headless.frame; }

void headless_set_key_down(int scan_code, bool down) {
    if (scan_code >= 0 && scan_code < kScanCodes) headless.keys_down[scan_code] = down;
}

void headless_release_all_keys() {
    for (bool& down : headless.keys_down) down = false;
}

void headless_type_key(KeyText key) { key_queue_push(headless.queue, key); }

bool headless_is_open() { return headless.open; }

const char* headless_title() { return headless.title; }

int headless_frames_shown() { return headless.frames_shown; }
