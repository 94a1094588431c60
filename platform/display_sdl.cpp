#include "platform/display_sdl.h"

#include <SDL.h>

#include <cstring>

#include "platform/display.h"
#include "platform/presenter.h"
#include "platform/sdl_video_start.h"
#include "platform/sdl_window.h"
#include "platform/windows_dpi.h"
#include "platform/wine_full_screen.h"

namespace {

struct DesktopWindow {
    SDL_Window* window;
    bool sdl_started;
    bool video_failed;  // since the last close: display_open tries no more
    const char* driver;
    Presenter presenter;
    bool expose_pending;
    FullScreenResizes full_screen_resizes;
    WindowSize made;    // out of full screen
    WindowPlace place;  // where the picture goes: centred, or back where it was before full screen
};

constexpr Uint32 kWindowFlags = SDL_WINDOW_ALLOW_HIGHDPI;
constexpr int kTitleSize = 256;

DesktopWindow desktop;

bool is_full_screen() { return (SDL_GetWindowFlags(desktop.window) & SDL_WINDOW_FULLSCREEN) != 0; }

// After a change of size, or of full screen, the surface of the new size is
// shown in full, and the next frame is drawn into wherever it now goes.
void take_new_surface() {
    presenter_take_surface(desktop.presenter, desktop.window, is_full_screen(), desktop.made.width,
                           desktop.made.height);
    desktop.expose_pending = true;
}

// With no signal handlers and no quit on closing the last window, SDL
// reports a quit for two reasons: the application menu's Quit on macOS
// (Cmd+Q), which is a close request like any other, and elsewhere a lost
// display connection.
void take_quit(KeyQueue& keys) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "cocoa") == 0) {
        key_queue_push(keys, key_extended(kKeyCloseRequest));
        return;
    }
    sdl_end_for_lost_display();
}

// A window manager that ignores moves leaves the window back from full
// screen out of its place: the window is made anew there, with the old one's
// title and picture (platform/sdl_window.h).
void remake_window_in_place() {
    char title[kTitleSize];
    SDL_strlcpy(title, SDL_GetWindowTitle(desktop.window), sizeof title);
    presenter_drop_surface(desktop.presenter);
    // Keys typed while SDL waited on the window manager are the old window's:
    // taken now, before it goes, they are kept.
    SDL_PumpEvents();
    SDL_DestroyWindow(desktop.window);
    int x = 0, y = 0;
    sdl_place_for_new_window(desktop.place, x, y);
    desktop.window = sdl_create_window(desktop.made.width, desktop.made.height, kWindowFlags, x, y);
    // A display that makes no more windows is as good as lost.
    if (desktop.window == nullptr || SDL_GetWindowSurface(desktop.window) == nullptr) sdl_end_for_lost_display();
    sdl_place_made(desktop.window, desktop.place);
    SDL_SetWindowTitle(desktop.window, title);
    take_new_surface();
}

void take_window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED: desktop.expose_pending = true; break;
        // A window manager that put the window elsewhere than asked is asked again (platform/sdl_window.h).
        case SDL_WINDOWEVENT_MOVED:
            if (sdl_place_check(desktop.window, desktop.place)) remake_window_in_place();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            keep_full_screen_size(desktop.full_screen_resizes, desktop.window, event);
            take_new_surface();
            if (sdl_place_check(desktop.window, desktop.place)) remake_window_in_place();
            break;
        default: break;
    }
}

// Desktop full screen (the display's mode unchanged) on the display the
// window is on, and back to the window as it was made.
void switch_full_screen() {
    if (!is_full_screen()) {
        desktop.full_screen_resizes = FullScreenResizes{};
        sdl_place_remember(desktop.window, desktop.place);
        SDL_SetWindowFullscreen(desktop.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        sdl_leave_full_screen(desktop.window, desktop.made.width, desktop.made.height, desktop.place);
    }
    // The surface of the new size, if SDL has made it already; else the
    // change of size that follows brings it.
    take_new_surface();
}

}  // namespace

bool sdl_display_start_video() {
    if (desktop.sdl_started) return true;
    if (desktop.video_failed) return false;
    desktop.driver = sdl_video_start();
    desktop.sdl_started = desktop.driver != nullptr;
    desktop.video_failed = !desktop.sdl_started;
    return desktop.sdl_started;
}

Frame* display_open() {
    if (desktop.window != nullptr || !sdl_display_start_video()) return nullptr;
    desktop.made = window_size_for_desktop(desktop.driver);
    desktop.place = WindowPlace{};
    desktop.window = sdl_create_window(desktop.made.width, desktop.made.height, kWindowFlags);
    // An X window manager places the decorated frame where SDL centred the
    // window, the picture below the centre: the picture is centred instead.
    if (desktop.window != nullptr) {
        if (std::strcmp(desktop.driver, "x11") == 0) {
            sdl_place_centred(desktop.window, desktop.place);
        } else {
            sdl_place_made(desktop.window, desktop.place);
        }
    }
    if (desktop.window == nullptr || SDL_GetWindowSurface(desktop.window) == nullptr) {
        display_close();
        return nullptr;
    }
    presenter_take_surface(desktop.presenter, desktop.window, false, desktop.made.width, desktop.made.height);
    frame_clear(*desktop.presenter.frame);
    presenter_show(desktop.presenter, desktop.window, true);
    desktop.expose_pending = false;
    return desktop.presenter.frame;
}

void display_set_title(const char* text) {
    if (desktop.window != nullptr) SDL_SetWindowTitle(desktop.window, text);
}

void display_close() {
    presenter_drop_surface(desktop.presenter);
    sdl_close(desktop.window, desktop.sdl_started);
    desktop.video_failed = false;
}

bool display_picture_point(int window_x, int window_y, ScreenPoint& point) {
    return window_to_picture(desktop.presenter.layout, window_x, window_y, point);
}

void sdl_display_take_event(const SDL_Event& event, KeyQueue& keys) {
    // The switch is still a key typed, as the game's other keys.
    if (event.type == SDL_KEYDOWN && sdl_is_full_screen_switch(event.key)) switch_full_screen();
    if (event.type == SDL_WINDOWEVENT) take_window_event(event.window);
    if (event.type == SDL_QUIT) take_quit(keys);
}

Frame* sdl_display_frame() { return desktop.presenter.frame; }

void sdl_display_show(bool frame_drawn) {
    if (frame_drawn) sdl_place_settle(desktop.window, desktop.place);
    if (frame_drawn || desktop.expose_pending)
        presenter_show(desktop.presenter, desktop.window, desktop.expose_pending);
    desktop.expose_pending = false;
}

bool sdl_is_full_screen_switch(const SDL_KeyboardEvent& key) {
    if (key.repeat != 0) return false;
    const SDL_Scancode scancode = key.keysym.scancode;
    if (scancode == SDL_SCANCODE_F11) return true;
    const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    return enter && (key.keysym.mod & KMOD_ALT) != 0;
}
