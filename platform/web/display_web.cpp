// The display in a web page: the page's canvas, on the page's one thread.
// SDL's window stands for the canvas, so that SDL takes the page's key
// events; the frames go straight from the game's memory to the canvas's 2D
// context.

#include "platform/web/display_web.h"

#include <SDL.h>
#include <emscripten.h>

#include "platform/display.h"
#include "platform/sdl_window.h"

namespace {

struct WebDisplay {
    SDL_Window* window;
    bool sdl_started;
    // Where the game draws, as the canvas takes its pixels: bytes red, green,
    // blue and alpha, which read as one little-endian word are 0xAABBGGRR
    // (the page's loop has the game draw red first).
    Frame frame;
};

WebDisplay web;

// The canvas shows the pixels straight from the game's memory, which stays
// where it is: the runtime's memory does not grow.
EM_JS(int, canvas_open, (const void* pixels, int width, int height), {
    var canvas = Module['canvas'];
    var context = canvas instanceof HTMLCanvasElement ? canvas.getContext('2d') : null;
    if (!context) return 0;
    Module['canvasPixels'] = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width);
    Module['canvasContext'] = context;
    return 1;
});

EM_JS(void, canvas_show, (), { Module['canvasContext'].putImageData(Module['canvasPixels'], 0, 0); });

}  // namespace

// Without a canvas to draw on there is no display, and nothing of SDL starts.
void web_display_start_video() {
    if (!web.sdl_started && canvas_open(&web.frame.pixels[0][0], kScreenWidth, kScreenHeight) != 0) {
        web.sdl_started = SDL_Init(SDL_INIT_VIDEO) == 0;
    }
}

void web_display_make_window() {
    if (web.sdl_started && web.window == nullptr) web.window = sdl_create_window();
}

Frame* display_open() {
    web_display_start_video();
    web_display_make_window();
    if (web.window == nullptr) {
        display_close();
        return nullptr;
    }
    // The canvas shows black until the first frame (the page's style says
    // so), which spares the page a copy of a black frame at its busiest.
    frame_clear(web.frame);
    return &web.frame;
}

// The page's title is the window's: SDL sets it at once.
void display_set_title(const char* text) {
    if (web.window != nullptr) SDL_SetWindowTitle(web.window, text);
}

void display_close() { sdl_close(web.window, web.sdl_started); }

// SDL gives the mouse's and the fingers' points in the canvas's own 800 x
// 600, whatever size the page shows it at.
bool display_picture_point(int window_x, int window_y, ScreenPoint& point) {
    if (window_x < 0 || window_y < 0 || window_x >= kScreenWidth || window_y >= kScreenHeight) return false;
    point = {window_x, window_y};
    return true;
}

// The frame is the canvas's picture already: no pixel is rewritten.
void web_display_show() { canvas_show(); }
