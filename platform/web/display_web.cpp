// The display in a web page: SDL's window is the page's canvas, on the page's
// one thread.

#include "platform/web/display_web.h"

#include <SDL.h>
#include <emscripten.h>

#include "platform/display.h"
#include "platform/sdl_input.h"
#include "platform/sdl_window.h"

namespace {

struct WebDisplay {
    SDL_Window* window;
    bool sdl_started;
    // The game draws here: the canvas's surface is not laid out as a frame.
    Frame frame;
};

WebDisplay web;

// SDL draws on the page's canvas through its 2D context; without one there
// is no display to open.
EM_JS(int, page_can_draw, (), {
    var canvas = Module['canvas'];
    return canvas instanceof HTMLCanvasElement && canvas.getContext('2d') ? 1 : 0;
});

}  // namespace

Frame* display_open() {
    if (web.sdl_started || page_can_draw() == 0) return nullptr;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
    web.sdl_started = true;
    web.window = sdl_create_window();
    if (web.window == nullptr || SDL_GetWindowSurface(web.window) == nullptr) {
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

void web_display_take_events(MainLoop& loop) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) sdl_input_take_event(event, loop.keys);
}

void web_display_show() {
    if (web.window == nullptr) return;
    SDL_Surface* surface = SDL_GetWindowSurface(web.window);
    if (surface == nullptr) return;
    sdl_copy_frame(web.frame, surface);
    SDL_UpdateWindowSurface(web.window);
}
