#include "platform/display_sdl.h"

#include <SDL.h>

#ifndef _WIN32
#include <fcntl.h>

#include <csignal>
#endif
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

#include "platform/display.h"
#include "platform/display_frame.h"
#include "platform/sdl_input.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kRefreshInterval = std::chrono::milliseconds(10);
constexpr int kTitleCapacity = 127;

// What the game thread asks of the main thread; it waits until it is done.
enum class Request { none, open, set_title, close };

struct Shared {
    // Held by the game from the outermost Lock to its Unlock, and by the
    // refresh while it shows the frame, so only whole frames are shown.
    std::mutex frame_mutex;
    // The frame the game draws into: the window's own surface where its
    // pixels are laid out as a Frame, so that showing it copies nothing;
    // else own_frame, copied into the surface to be shown.
    Frame* drawn_frame;  // under frame_mutex
    Frame own_frame;
    bool frame_changed;  // under frame_mutex
    // The frame buffer's pixels changed behind the drawing calls' back (a new
    // surface, a clear by the window thread): the game thread, which alone
    // draws, takes this at its next lock.
    bool frame_buffer_changed;  // under frame_mutex
    int lock_depth;             // the game thread's alone
    bool drawn_since_open;      // the game thread's alone

    // Requests, the key queue and the game's end.
    std::mutex mutex;
    std::condition_variable signal;
    Request request;
    bool request_result;
    char title[kTitleCapacity + 1];
    bool game_finished;
    // The first frame since the window opened is shown as soon as it is
    // finished, not at the next refresh: the warm-up before it ends at no
    // particular time.
    bool first_frame_finished;
    KeyQueue queue;

    std::atomic<bool> keys_down[kPcScanCodes];
};

Shared shared;

// The main thread's own: SDL's objects and the keys SDL reports held.
struct Window {
    SDL_Window* window;
    bool sdl_started;
    SdlKeyboard keyboard;
    bool expose_pending;
    bool surface_remade;  // SDL makes the window's surface anew after a change of size
};

Window main_thread;

// Drivers that make a window nobody can see.
bool is_invisible_driver(const char* driver) {
    return driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
           std::strcmp(driver, "evdev") == 0;
}

// Whether the game can draw straight into the window's surface: its pixels
// laid out as a frame (32-bit pixels with the colour in the low 24 bits, rows
// without padding, 800 x 600), usable without locking. Drawing there relies
// on SDL leaving those pixels alone but in SDL_UpdateWindowSurface, which
// runs under the frame lock, and on the surface staying where it is until
// SDL_GetWindowSurface makes it anew after a change of size, which the
// refresh looks for under the same lock. Where this does not hold, the game
// draws into a frame of our own, which the refresh copies or converts into
// the surface: the same picture, at the cost of a copy.
bool surface_is_frame(const SDL_Surface* surface) {
    if (surface == nullptr || SDL_MUSTLOCK(surface) || surface->pitch != kScreenWidth * 4) return false;
    if (surface->w != kScreenWidth || surface->h != kScreenHeight) return false;
    const Uint32 format = surface->format->format;
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

void close_window() {
    {
        std::lock_guard<std::mutex> frame_lock(shared.frame_mutex);
        shared.drawn_frame = &shared.own_frame;
    }
    if (main_thread.window != nullptr) SDL_DestroyWindow(main_thread.window);
    main_thread.window = nullptr;
    if (main_thread.sdl_started) SDL_Quit();
    main_thread.sdl_started = false;
}

// The display connection is gone, and every window with it: the game cannot
// go on. The process ends here and now, on the main thread, while the game
// thread may be in the middle of a pass: exit() would run the static
// destructors (the shared state with its mutexes, SDL's and the C++
// library's) under its feet, so _Exit ends it without them. The line goes out
// through write(), which takes no stdio lock another thread could hold.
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

// Without a display, probing the video drivers can make a system library print
// to the standard error stream, where the game's error report must stand
// alone; the game thread is waiting meanwhile, so nothing else is written.
// Windows has one video driver, which prints nothing.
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

bool open_window() {
    if (main_thread.sdl_started) return false;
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
    if (!init_video_quietly()) return false;
    main_thread.sdl_started = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (is_invisible_driver(driver)) {
        close_window();
        return false;
    }
    // On X11 and Windows the window's own surface is shown by a plain image
    // copy, far cheaper than going through a texture (and under Wine without
    // a graphics card a texture shows nothing).
    if (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "windows") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (std::strcmp(driver, "x11") == 0) watch_x_connection();
    main_thread.window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth,
                                          kScreenHeight, SDL_WINDOW_SHOWN);
    if (main_thread.window != nullptr) {
        // On Wayland the compositor learns that the window keeps its size
        // only from its size limits, which SDL leaves unset there for a window
        // the user cannot resize: a tiling one would stretch it over the screen.
        SDL_SetWindowMinimumSize(main_thread.window, kScreenWidth, kScreenHeight);
        SDL_SetWindowMaximumSize(main_thread.window, kScreenWidth, kScreenHeight);
    }
    if (main_thread.window == nullptr || SDL_GetWindowSurface(main_thread.window) == nullptr) {
        close_window();
        return false;
    }
    sdl_keyboard_release_all(main_thread.keyboard);
    main_thread.surface_remade = false;
    {
        std::lock_guard<std::mutex> frame_lock(shared.frame_mutex);
        SDL_Surface* surface = SDL_GetWindowSurface(main_thread.window);
        shared.drawn_frame = surface_is_frame(surface) ? new (surface->pixels) Frame : &shared.own_frame;
        frame_clear(*shared.drawn_frame);
        shared.frame_buffer_changed = true;
        shared.frame_changed = true;
    }
    return true;
}

void publish_key_states() {
    bool down[kPcScanCodes];
    sdl_keyboard_pc_keys_down(main_thread.keyboard, down);
    for (int pc = 0; pc < kPcScanCodes; ++pc) shared.keys_down[pc].store(down[pc], std::memory_order_relaxed);
}

void queue_key(KeyText key) {
    std::lock_guard<std::mutex> lock(shared.mutex);
    key_queue_push(shared.queue, key);
}

void handle_event(const SDL_Event& event) {
    if (sdl_keyboard_take_event(main_thread.keyboard, event, queue_key)) return;
    switch (event.type) {
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: queue_key(key_extended(kKeyCloseRequest)); break;
                case SDL_WINDOWEVENT_LEAVE:
                    // Where the focus follows the pointer, SDL never holds the
                    // keyboard focus and reports no change of it: the keys go
                    // elsewhere, their releases too, once the pointer leaves.
                    if (SDL_GetKeyboardFocus() == nullptr) sdl_keyboard_release_all(main_thread.keyboard);
                    break;
                case SDL_WINDOWEVENT_EXPOSED: main_thread.expose_pending = true; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: main_thread.surface_remade = true; break;
                default: break;
            }
            break;
        // With no signal handlers and no quit on closing the last window,
        // SDL reports only a lost display connection as a quit.
        case SDL_QUIT: end_for_lost_display();
        default: break;  // only Escape ends the game
    }
}

// Copies the frame into the window's surface, exactly as the game wrote it,
// at its top-left corner. Another program may have resized the window, and
// with it the surface: only what fits is copied.
void copy_frame(SDL_Surface* surface) {
    const auto* source = &shared.own_frame.pixels[0][0];
    const int pitch = kScreenWidth * static_cast<int>(sizeof(std::uint32_t));
    const int width = std::min(surface->w, kScreenWidth);
    const int height = std::min(surface->h, kScreenHeight);
    if (width <= 0 || height <= 0) return;
    const Uint32 format = surface->format->format;
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        auto* target = static_cast<unsigned char*>(surface->pixels);
        for (int row = 0; row < height; ++row) {
            std::memcpy(target + row * surface->pitch, source + row * kScreenWidth, width * sizeof(std::uint32_t));
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    } else {
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, source, pitch, format, surface->pixels,
                          surface->pitch);
    }
}

// Shows the frame if it changed since it was last shown, or if the window
// asks to be drawn again.
void present() {
    // Under the frame lock throughout: the game may be drawing into the
    // surface itself, and SDL frees an outdated surface when asked for it.
    std::lock_guard<std::mutex> frame_lock(shared.frame_mutex);
    if (main_thread.surface_remade && shared.drawn_frame != &shared.own_frame) {
        // SDL frees the old surface, and the frame in it, once asked for the
        // new one: the frame is kept, so that a compositor that resizes the
        // window as it places it does not lose the first frame.
        shared.own_frame = *shared.drawn_frame;
        shared.drawn_frame = &shared.own_frame;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(main_thread.window);
    const bool drawn_into_surface = shared.drawn_frame != &shared.own_frame;
    if (drawn_into_surface && (!surface_is_frame(surface) || surface->pixels != shared.drawn_frame)) {
        // The surface was made anew and the old one, with the frame, is gone:
        // from now on the game draws into a frame of our own.
        shared.drawn_frame = &shared.own_frame;
        frame_clear(shared.own_frame);
        shared.frame_buffer_changed = true;
    }
    // A new surface may take the old one's place in memory, but not keep its
    // pixels: the next frame is drawn in full.
    if (main_thread.surface_remade) shared.frame_buffer_changed = true;
    main_thread.surface_remade = false;
    if (surface == nullptr) return;
    if (shared.frame_changed || main_thread.expose_pending) {
        if (shared.drawn_frame == &shared.own_frame) copy_frame(surface);
        SDL_UpdateWindowSurface(main_thread.window);
        shared.frame_changed = false;
    }
    main_thread.expose_pending = false;
}

void refresh() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle_event(event);
    publish_key_states();
    present();
}

bool serve_request(Request request) {
    switch (request) {
        case Request::open: return open_window();
        case Request::set_title: {
            char title[kTitleCapacity + 1];
            {
                std::lock_guard<std::mutex> lock(shared.mutex);
                std::memcpy(title, shared.title, sizeof title);
            }
            if (main_thread.window != nullptr) SDL_SetWindowTitle(main_thread.window, title);
            return true;
        }
        case Request::close: close_window(); return true;
        case Request::none: break;
    }
    return false;
}

// Called on the game thread: hands the request to the main thread, once it
// has taken the one before.
std::unique_lock<std::mutex> post_to_main_thread(Request request) {
    std::unique_lock<std::mutex> lock(shared.mutex);
    shared.signal.wait(lock, [] { return shared.request == Request::none; });
    shared.request = request;
    shared.signal.notify_all();
    return lock;
}

// The same, and waits until it is done.
bool ask_main_thread(Request request) {
    std::unique_lock<std::mutex> lock = post_to_main_thread(request);
    shared.signal.wait(lock, [request] { return shared.request != request; });
    return shared.request_result;
}

}  // namespace

bool display_open(int width, int height, int bits_per_pixel, DisplayMode /*mode*/) {
    expect_outside_frame();
    shared.drawn_since_open = false;
    if (width != kScreenWidth || height != kScreenHeight || bits_per_pixel != 32) return false;
    return ask_main_thread(Request::open);
}

void display_set_title(const char* text) {
    expect_outside_frame();
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        std::strncpy(shared.title, text, kTitleCapacity);
        shared.title[kTitleCapacity] = '\0';
    }
    // The main thread shows it as soon as it is free; the game goes on as
    // soon as the main thread has taken any earlier request, into its
    // warm-up, rather than wait for a refresh to end.
    post_to_main_thread(Request::set_title);
}

void display_lock() {
    if (shared.lock_depth++ == 0) {
        shared.frame_mutex.lock();
        if (shared.frame_buffer_changed) display_draw_forget();
        shared.frame_buffer_changed = false;
        display_draw_begin(shared.drawn_frame != nullptr ? *shared.drawn_frame : shared.own_frame);
    }
}

void display_unlock_all_lines() {
    if (shared.lock_depth == 0) return;
    if (--shared.lock_depth == 0) {
        display_draw_end();
        shared.frame_changed = true;
        shared.frame_mutex.unlock();
        if (!shared.drawn_since_open) {
            shared.drawn_since_open = true;
            std::lock_guard<std::mutex> lock(shared.mutex);
            shared.first_frame_finished = true;
            shared.signal.notify_all();
        }
    }
}

bool display_key_down(int scan_code) {
    return scan_code >= 0 && scan_code < kPcScanCodes && shared.keys_down[scan_code].load(std::memory_order_relaxed);
}

KeyText display_next_key() {
    std::lock_guard<std::mutex> lock(shared.mutex);
    return key_queue_pop(shared.queue);
}

void display_pause(int milliseconds) {
    expect_outside_frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void display_close() {
    expect_outside_frame();
    ask_main_thread(Request::close);
}

int display_run(int (*game)()) {
    key_queue_clear(shared.queue);
    int status = 0;
    std::thread game_thread([game, &status] {
        status = game();
        std::lock_guard<std::mutex> lock(shared.mutex);
        shared.game_finished = true;
        shared.signal.notify_all();
    });

    std::unique_lock<std::mutex> lock(shared.mutex);
    Clock::time_point next_refresh = Clock::now();
    for (;;) {
        if (shared.request != Request::none) {
            const Request request = shared.request;
            lock.unlock();
            const bool result = serve_request(request);
            if (request == Request::open && result) next_refresh = Clock::now();
            lock.lock();
            shared.request_result = result;
            shared.request = Request::none;
            shared.signal.notify_all();
            continue;
        }
        if (shared.game_finished) break;
        if (main_thread.window == nullptr) {
            shared.signal.wait(lock, [] { return shared.request != Request::none || shared.game_finished; });
            continue;
        }
        if (shared.first_frame_finished) {
            shared.first_frame_finished = false;
            next_refresh = Clock::now();
        }
        if (Clock::now() >= next_refresh) {
            lock.unlock();
            refresh();
            lock.lock();
            // Absolute deadlines keep the rhythm; after a stall, start afresh.
            next_refresh += kRefreshInterval;
            const Clock::time_point now = Clock::now();
            if (next_refresh < now) next_refresh = now + kRefreshInterval;
        }
        shared.signal.wait_until(lock, next_refresh, [] {
            return shared.request != Request::none || shared.game_finished || shared.first_frame_finished;
        });
    }
    lock.unlock();
    game_thread.join();
    close_window();
    return status;
}
