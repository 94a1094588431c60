#include "platform/display_sdl.h"

#include <SDL.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <SDL_syswm.h>
#include <windows.h>
#else
#include <fcntl.h>

#include <csignal>
#endif
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/display.h"
#include "platform/frame_scaler.h"
#include "platform/sdl_input.h"
#include "platform/sdl_window.h"
#include "platform/wayland_seat.h"

namespace {

struct DesktopWindow {
    SDL_Window* window;
    bool sdl_started;
    // Where the game draws: the window's own surface where its pixels are
    // laid out as a frame, so that showing it copies nothing; else own_frame,
    // scaled into the surface (in full screen, on a dense screen) or copied
    // to its top-left (a window another program resized, a pixel format the
    // scaler does not write).
    Frame* shown;
    Frame own_frame;
    bool scaled;
    FrameScaler scaler;
    int frames_since_whole;
    bool expose_pending;
    int full_screen_resizes;  // keep_full_screen_size's, since the last switch
    // The window's size out of full screen: the frame's, times the desktop's
    // scale where the system scales windows.
    int window_width, window_height;
    WindowPlace place;  // where the picture goes: centred, or back where it was before full screen
};

DesktopWindow desktop;

// Drivers that make a window nobody can see.
bool is_invisible_driver(const char* driver) {
    return driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
           std::strcmp(driver, "evdev") == 0;
}

// Whether the game can draw straight into the window's surface: its pixels
// laid out as a frame (32-bit pixels with the colour in the low 24 bits, rows
// without padding, 800 x 600), usable without locking. SDL leaves those
// pixels alone but in SDL_UpdateWindowSurface, and the surface stays where it
// is until the window's size changes.
bool surface_is_frame(const SDL_Surface* surface) {
    if (surface == nullptr || SDL_MUSTLOCK(surface) || surface->pitch != kScreenWidth * 4) return false;
    if (surface->w != kScreenWidth || surface->h != kScreenHeight) return false;
    const Uint32 format = surface->format->format;
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

// Whether the scaler can write the surface's pixels: 32-bit words, the
// colour in the low 24 bits, red and blue either way round.
bool surface_takes_scaled(const SDL_Surface* surface) {
    if (surface == nullptr || SDL_MUSTLOCK(surface) || surface->pitch % 4 != 0) return false;
    const Uint32 format = surface->format->format;
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_BGR888 ||
           format == SDL_PIXELFORMAT_ABGR8888;
}

// Whether the picture is scaled into the surface: in full screen, and in the
// window the game made larger for a scaled desktop. A window another program
// made of another size (a tiling compositor, a resizing tool) shows the
// frame at its top-left, a device pixel a picture pixel, as it always has.
bool picture_scaled_into(const SDL_Surface* surface) {
    if (!surface_takes_scaled(surface)) return false;
    if ((SDL_GetWindowFlags(desktop.window) & SDL_WINDOW_FULLSCREEN) != 0) return true;
    return surface->w == desktop.window_width && surface->h == desktop.window_height;
}

// Points the game's drawing at the window's surface if it will do, else at a
// frame of our own, scaled into the surface or copied to its top-left.
Frame* frame_to_draw_into(SDL_Surface* surface) {
    if (surface_is_frame(surface)) return new (surface->pixels) Frame;
    desktop.scaled = picture_scaled_into(surface);
    if (desktop.scaled) {
        const Uint32 format = surface->format->format;
        frame_scaler_target(desktop.scaler, surface->pixels, surface->pitch, surface->w, surface->h,
                            format == SDL_PIXELFORMAT_BGR888 || format == SDL_PIXELFORMAT_ABGR8888);
    }
    return &desktop.own_frame;
}

// The display connection is gone, and every window with it: the game cannot
// go on, and there is nothing left to close. Xlib's handler of a lost
// connection must not return, so the process ends here and now; the line
// goes out through write(), which needs no stdio.
[[noreturn]] void end_for_lost_display() {
    static constexpr char kLostDisplay[] = "rizidi: the display connection was lost\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kLostDisplay, sizeof kLostDisplay - 1);
    std::_Exit(1);
}

#ifdef SDL_VIDEO_DRIVER_X11
#ifdef SDL_VIDEO_DRIVER_X11_DYNAMIC
constexpr const char* kXlibName = SDL_VIDEO_DRIVER_X11_DYNAMIC;
#else
constexpr const char* kXlibName = "libX11.so.6";
#endif

// Xlib's display is opaque here: its I/O error handler takes it as a pointer.
using XlibIoErrorHandler = int (*)(void* display);
using XlibSetIoErrorHandler = XlibIoErrorHandler (*)(XlibIoErrorHandler handler);

int on_x_connection_lost(void* /*display*/) { end_for_lost_display(); }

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

// Windows tells a program that declares itself aware of the display's scale
// (its manifest does, packaging/windows/rizidi.manifest) the dots per inch the
// scale gives, 96 at 100 %, and draws its window unscaled: the window takes
// the size the scale gives it, which the picture fills by the scaler, each
// picture pixel a whole block of device pixels at 200 %. At 150 % no whole
// factor fits 1200 x 900: the picture is scaled there as in full screen, a
// picture pixel one or two device pixels wide by turns, crisp rather than
// blurred by the system's stretching, and the size is the one every other
// window takes. Elsewhere the window keeps the frame's size: SDL tells X11's
// physical dots per inch rather than a scale, and on Wayland SDL itself
// fills a buffer of the output's whole scale (SDL_WINDOW_ALLOW_HIGHDPI),
// 2 x 2 blocks at 200 %; at 150 % SDL 2 keeps a buffer of scale 1, which the
// compositor stretches with its own filter (sway's `scale_filter nearest`
// keeps it crisp).
constexpr float kWindowsBaseDpi = 96.0F;

void window_size_for_desktop(const char* driver) {
    desktop.window_width = kScreenWidth;
    desktop.window_height = kScreenHeight;
    float dpi = 0;
    if (std::strcmp(driver, "windows") != 0 || SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) != 0) return;
    if (dpi <= kWindowsBaseDpi) return;
    desktop.window_width = static_cast<int>(std::lround(kScreenWidth * dpi / kWindowsBaseDpi));
    desktop.window_height = static_cast<int>(std::lround(kScreenHeight * dpi / kWindowsBaseDpi));
}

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

// Scaled frames are sent whole now and then all the same: a window manager
// may resize a window again after the size SDL reported (under Wine, the X
// window behind the Windows one, after the switch to full screen), leaving
// blank what it uncovered, without a word to SDL. About once a second.
constexpr int kFramesBetweenWholeSends = 100;

// Shows the window's surface, after putting the frame into it unless the
// game drew there. Scaled, only the bands of rows that changed are sent, but
// all of it when the window asks to be drawn again.
void show_surface(bool whole) {
    SDL_Surface* surface = SDL_GetWindowSurface(desktop.window);
    if (surface == nullptr) return;
    if (desktop.shown == &desktop.own_frame && desktop.scaled) {
        ScreenRect changed[kBandCount];
        const int count = frame_scaler_show(desktop.scaler, desktop.own_frame, changed);
        if (++desktop.frames_since_whole >= kFramesBetweenWholeSends) whole = true;
        if (whole) desktop.frames_since_whole = 0;
        if (!whole) {
            SDL_Rect rects[kBandCount];
            for (int i = 0; i < count; ++i)
                rects[i] = {changed[i].x, changed[i].y, changed[i].width, changed[i].height};
            if (count > 0) SDL_UpdateWindowSurfaceRects(desktop.window, rects, count);
            return;
        }
    } else if (desktop.shown == &desktop.own_frame) {
        sdl_copy_frame(desktop.own_frame, surface);
    }
    SDL_UpdateWindowSurface(desktop.window);
}

// SDL makes the window's surface anew after a change of size, and frees the
// old one, with the frame the game drew there: the picture is kept in a frame
// of our own first, so that a compositor that resizes the window as it places
// it does not lose it, and goes into the new surface if the game can draw
// there. Either way the next frame is drawn in full.
void take_new_surface(MainLoop& loop) {
    if (desktop.shown != &desktop.own_frame) desktop.own_frame = *desktop.shown;
    SDL_Surface* surface = SDL_GetWindowSurface(desktop.window);
    desktop.shown = frame_to_draw_into(surface);
    if (desktop.shown != &desktop.own_frame) *desktop.shown = desktop.own_frame;
    loop.frame = desktop.shown;
    canvas_forget(loop.canvas);
    desktop.expose_pending = true;
}

// With no signal handlers and no quit on closing the last window, SDL
// reports a quit for two reasons: the application menu's Quit on macOS
// (Cmd+Q), which is a close request like any other, and elsewhere a lost
// display connection.
void take_quit(MainLoop& loop) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "cocoa") == 0) {
        key_queue_push(loop.keys, key_extended(kKeyCloseRequest));
        return;
    }
    end_for_lost_display();
}

// Full screen is the display's size. Under Wine a window manager's late word
// of the window's size before the switch can leave the Windows window smaller
// than the screen its X window covers, and SDL's surface with it, shown in a
// corner: the window is given the display's size again then, a few times a
// switch at most. Windows itself, X11 and Wayland give the display's size.
constexpr int kFullScreenResizes = 3;

void keep_full_screen_size([[maybe_unused]] const SDL_WindowEvent& event) {
#ifdef _WIN32
    SDL_Window* window = desktop.window;
    if (desktop.full_screen_resizes >= kFullScreenResizes) return;
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0) return;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) return;
    if (event.data1 == bounds.w && event.data2 == bounds.h) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return;
    ++desktop.full_screen_resizes;
    SetWindowPos(info.info.win.window, HWND_TOP, bounds.x, bounds.y, bounds.w, bounds.h,
                 SWP_NOACTIVATE | SWP_NOCOPYBITS);
#endif
}

void take_window_event(MainLoop& loop, const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_LEAVE:
            // Where the focus follows the pointer, SDL never holds the keyboard
            // focus and reports no change of it: the keys go elsewhere, their
            // releases too, once the pointer leaves.
            if (SDL_GetKeyboardFocus() == nullptr) SDL_ResetKeyboard();
            break;
        case SDL_WINDOWEVENT_EXPOSED: desktop.expose_pending = true; break;
        // A window manager that put the window elsewhere than asked is asked again (platform/sdl_window.h).
        case SDL_WINDOWEVENT_MOVED: sdl_place_moved(desktop.window, desktop.place, event.data1, event.data2); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            keep_full_screen_size(event);
            take_new_surface(loop);
            break;
        default: break;
    }
}

// Desktop full screen (the display's mode unchanged) on the display the
// window is on, and back to the window as it was made: SDL gives it back its
// size, and its fixed limits are set again, where it was before (some window
// managers, Weston's, would put it elsewhere).
void switch_full_screen(MainLoop& loop) {
    SDL_Window* window = desktop.window;
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0) {
        desktop.full_screen_resizes = 0;
        sdl_place_remember(window, desktop.place);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window, 0);
        sdl_limit_window_size(window, desktop.window_width, desktop.window_height);
        sdl_place_restore(window, desktop.place);
    }
    // The surface of the new size, if SDL has made it already; else the
    // change of size that follows brings it.
    take_new_surface(loop);
}

}  // namespace

Frame* display_open() {
    if (desktop.sdl_started) return nullptr;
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
    desktop.sdl_started = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (is_invisible_driver(driver)) {
        display_close();
        return nullptr;
    }
    // Without game controllers the keyboard still plays.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // On X11 and Windows the window's own surface is shown by a plain image
    // copy, far cheaper than going through a texture (and under Wine without
    // a graphics card a texture shows nothing).
    if (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "windows") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (std::strcmp(driver, "x11") == 0) watch_x_connection();
    window_size_for_desktop(driver);
    desktop.window = sdl_create_window(desktop.window_width, desktop.window_height, SDL_WINDOW_ALLOW_HIGHDPI);
    // An X window manager places the decorated frame where SDL centred the
    // window, the picture below the centre: the picture is centred instead.
    if (desktop.window != nullptr && std::strcmp(driver, "x11") == 0) sdl_place_centred(desktop.window, desktop.place);
    SDL_Surface* surface = desktop.window != nullptr ? SDL_GetWindowSurface(desktop.window) : nullptr;
    if (surface == nullptr) {
        display_close();
        return nullptr;
    }
    desktop.shown = frame_to_draw_into(surface);
    frame_clear(*desktop.shown);
    show_surface(true);
    desktop.expose_pending = false;
    return desktop.shown;
}

void display_set_title(const char* text) {
    if (desktop.window != nullptr) SDL_SetWindowTitle(desktop.window, text);
}

void display_close() {
    desktop.shown = &desktop.own_frame;
    sdl_close(desktop.window, desktop.sdl_started);
}

void sdl_display_take_events(MainLoop& loop, PadSource& pads) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        pad_source_take_event(pads, event, loop.keys);
        // The switch is still a key typed, as the game's other keys.
        if (event.type == SDL_KEYDOWN && sdl_is_full_screen_switch(event.key)) switch_full_screen(loop);
        if (sdl_input_take_event(event, loop.keys)) continue;
        if (event.type == SDL_WINDOWEVENT) take_window_event(loop, event.window);
        if (event.type == SDL_QUIT) take_quit(loop);
    }
}

void sdl_display_show(bool frame_drawn) {
    if (frame_drawn || desktop.expose_pending) show_surface(desktop.expose_pending);
    desktop.expose_pending = false;
}

bool sdl_is_full_screen_switch(const SDL_KeyboardEvent& key) {
    if (key.repeat != 0) return false;
    const SDL_Scancode scancode = key.keysym.scancode;
    if (scancode == SDL_SCANCODE_F11) return true;
    const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    return enter && (key.keysym.mod & KMOD_ALT) != 0;
}
