#include "platform/sdl_video_start.h"

#include <SDL.h>

#ifndef _WIN32
#include <fcntl.h>

#include <csignal>
#endif
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/wayland_seat.h"
#include "platform/xlib_name.h"

namespace {

// Drivers that make a window nobody can see.
bool is_invisible_driver(const char* driver) {
    return driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
           std::strcmp(driver, "evdev") == 0;
}

#ifdef SDL_VIDEO_DRIVER_X11
// Xlib's display is opaque here: its I/O error handler takes it as a pointer.
using XlibIoErrorHandler = int (*)(void* display);
using XlibSetIoErrorHandler = XlibIoErrorHandler (*)(XlibIoErrorHandler handler);

int on_x_connection_lost(void* /*display*/) { sdl_end_for_lost_display(); }

// SDL leaves Xlib's I/O error handler as it is, which reports a broken
// connection in words of its own and calls exit(): the lost X server ends the
// game as a lost display does under any driver. Xlib is the one SDL loaded.
void watch_x_connection() {
    void* xlib = SDL_LoadObject(kXlibName);
    if (xlib == nullptr) return;
    auto set_handler = reinterpret_cast<XlibSetIoErrorHandler>(SDL_LoadFunction(xlib, "XSetIOErrorHandler"));
    if (set_handler != nullptr) set_handler(on_x_connection_lost);
    SDL_UnloadObject(xlib);
}
#else
void watch_x_connection() {}
#endif

// Without a display, probing the video drivers can make a system library print
// to the standard error stream, where the game's error report must stand
// alone. Windows has one video driver, which prints nothing.
bool init_video_quietly() {
#ifdef _WIN32
    return SDL_Init(SDL_INIT_VIDEO) == 0;
#else
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (saved >= 0 && null >= 0) dup2(saved, STDERR_FILENO);
    if (null >= 0) close(null);
    if (saved >= 0) close(saved);
    return started;
#endif
}

}  // namespace

// Xlib's handler of a lost connection must not return, so the process ends
// here and now; the line goes out through write(), which needs no stdio.
void sdl_end_for_lost_display() {
    static constexpr char kLostDisplay[] = "rizidi: the display connection was lost\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kLostDisplay, sizeof kLostDisplay - 1);
    std::_Exit(1);
}

const char* sdl_video_start() {
    // Signals keep their usual meaning: Ctrl+C in a terminal and a shutdown end the game.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A close request is a key for the game, not the end of the program.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
#ifndef _WIN32
    // Xlib writes to its connection with plain writes: once the X server has
    // gone, one may raise SIGPIPE, which would end the game silently before
    // Xlib's I/O error handler could report the lost connection. Ignored, the
    // write fails, and the loss is reported as any other.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // A Wayland compositor without a seat: X11 instead, or no display at all (platform/wayland_seat.h).
    if (!wayland_seat_choose_driver()) return nullptr;
    if (!init_video_quietly()) return nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (is_invisible_driver(driver)) {
        SDL_Quit();
        return nullptr;
    }
    // On X11 and Windows the window's own surface is shown by a plain image
    // copy, far cheaper than going through a texture (and under Wine without
    // a graphics card a texture shows nothing).
    if (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "windows") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (std::strcmp(driver, "x11") == 0) watch_x_connection();
    return driver;
}
