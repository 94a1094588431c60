// The display in a web page: SDL's window is the page's canvas, and the game
// runs on the page's one thread. The pause hands control back to the browser
// (emscripten_sleep, under Asyncify); that is where the last finished frame
// reaches the canvas and the page's key events reach the game.

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/display.h"
#include "platform/display_frame.h"
#include "platform/sdl_input.h"

namespace {

constexpr int kTitleCapacity = 127;
// How often a test's hold on a frame is looked at again.
constexpr unsigned kHoldPollMs = 5;

struct WebDisplay {
    SDL_Window* window;
    bool sdl_started;
    // The game draws here: the canvas's surface is not laid out as a frame.
    Frame frame;
    int lock_depth;
    bool frame_changed;
    int frames_shown;
    double pause_deadline;  // in the page's milliseconds
    SdlKeyboard keyboard;
    bool keys_down[kPcScanCodes];
    KeyQueue queue;
};

WebDisplay web;

// The page's test hook: how many frames reached the canvas (and when the
// first did); a test may hold the game in its pause once holdAtFrame frames
// have been shown, and heldAtFrame then says at which. The game itself knows
// nothing of it.
EM_JS(void, note_frame_shown, (int count), {
    Module['framesShown'] = count;
    if (count == 1) Module['firstFrameTime'] = performance.now();
});

EM_JS(int, test_holds_frame, (int count), {
    var at = Module['holdAtFrame'];
    var held = typeof at == 'number' && count >= at;
    Module['heldAtFrame'] = held ? count : undefined;
    return held ? 1 : 0;
});

// SDL draws on the page's canvas through its 2D context; without one there
// is no display to open.
EM_JS(int, page_can_draw, (), {
    var canvas = Module['canvas'];
    return canvas instanceof HTMLCanvasElement && canvas.getContext('2d') ? 1 : 0;
});

void queue_key(KeyText key) { key_queue_push(web.queue, key); }

void take_events() {
    SDL_Event event;
    // Events other than the keyboard's mean nothing to the game: there is no
    // window to close in a page, and reloading it ends the game at once.
    while (SDL_PollEvent(&event)) sdl_keyboard_take_event(web.keyboard, event, queue_key);
    sdl_keyboard_pc_keys_down(web.keyboard, web.keys_down);
}

// The canvas's surface is SDL_PIXELFORMAT_BGR888: a word 0x00BBGGRR, which
// SDL shows opaque. The frame's words are 0xAARRGGBB.
void copy_frame_to(SDL_Surface* surface) {
    const int width = std::min(surface->w, kScreenWidth);
    const int height = std::min(surface->h, kScreenHeight);
    if (width <= 0 || height <= 0) return;
    if (surface->format->format != SDL_PIXELFORMAT_BGR888) {
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, &web.frame.pixels[0][0],
                          kScreenWidth * static_cast<int>(sizeof(std::uint32_t)), surface->format->format,
                          surface->pixels, surface->pitch);
        return;
    }
    auto* target_row = static_cast<unsigned char*>(surface->pixels);
    for (int y = 0; y < height; ++y, target_row += surface->pitch) {
        const std::uint32_t* source = web.frame.pixels[y];
        auto* target = reinterpret_cast<std::uint32_t*>(target_row);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = source[x];
            target[x] = (pixel & 0x0000FF00u) | (pixel & 0x000000FFu) << 16 | (pixel & 0x00FF0000u) >> 16;
        }
    }
}

bool show_frame() {
    SDL_Surface* surface = SDL_GetWindowSurface(web.window);
    if (surface == nullptr) return false;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    copy_frame_to(surface);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(web.window);
    return true;
}

void close_window() {
    if (web.window != nullptr) SDL_DestroyWindow(web.window);
    web.window = nullptr;
    if (web.sdl_started) SDL_Quit();
    web.sdl_started = false;
}

}  // namespace

bool display_open(int width, int height, int bits_per_pixel, DisplayMode /*mode*/) {
    expect_outside_frame();
    if (width != kScreenWidth || height != kScreenHeight || bits_per_pixel != 32) return false;
    if (web.sdl_started || page_can_draw() == 0) return false;
    SDL_SetMainReady();
    // The pause alone gives the browser its turn: SDL would also yield after
    // showing each frame, from a call Asyncify does not follow.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    web.sdl_started = true;
    web.window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth, kScreenHeight,
                                  SDL_WINDOW_SHOWN);
    if (web.window == nullptr) {
        close_window();
        return false;
    }
    display_draw_forget();
    frame_clear(web.frame);
    if (!show_frame()) {
        close_window();
        return false;
    }
    web.lock_depth = 0;
    web.frame_changed = false;
    web.frames_shown = 0;
    web.pause_deadline = emscripten_get_now();
    sdl_keyboard_release_all(web.keyboard);
    std::memset(web.keys_down, 0, sizeof web.keys_down);
    key_queue_clear(web.queue);
    return true;
}

void display_set_title(const char* text) {
    expect_outside_frame();
    char title[kTitleCapacity + 1];
    std::strncpy(title, text, kTitleCapacity);
    title[kTitleCapacity] = '\0';
    // The page's title is the window's: SDL sets it at once.
    if (web.window != nullptr) SDL_SetWindowTitle(web.window, title);
}

void display_lock() {
    if (web.lock_depth++ == 0) display_draw_begin(web.frame);
}

void display_unlock_all_lines() {
    if (web.lock_depth == 0) return;
    if (--web.lock_depth == 0) {
        display_draw_end();
        web.frame_changed = true;
    }
}

bool display_key_down(int scan_code) { return scan_code >= 0 && scan_code < kPcScanCodes && web.keys_down[scan_code]; }

KeyText display_next_key() { return key_queue_pop(web.queue); }

void display_pause(int milliseconds) {
    expect_outside_frame();
    // The refresh: the finished frame goes to the canvas, which the browser
    // shows once it has control again.
    if (web.window != nullptr && web.frame_changed && web.lock_depth == 0 && show_frame()) {
        web.frame_changed = false;
        note_frame_shown(++web.frames_shown);
    }
    // Browser timers fire late, so each pause ends at a deadline a pause's
    // length after the last one's rather than a pause's length from now. After
    // a stall (a hidden page, a held test) the rhythm starts afresh.
    const double now = emscripten_get_now();
    web.pause_deadline = std::max(web.pause_deadline + std::max(milliseconds, 0), now);
    // Even a pause that is due already gives the browser its turn.
    emscripten_sleep(static_cast<unsigned>(web.pause_deadline - now));
    take_events();
    while (test_holds_frame(web.frames_shown) != 0) {
        emscripten_sleep(kHoldPollMs);
        take_events();
    }
}

void display_close() {
    expect_outside_frame();
    close_window();
}
