#define SDL_MAIN_HANDLED
#include <SDL.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#endif

#include "platform/display.h"
#include "platform/display_sdl.h"
#include "platform/main_loop.h"
#include "platform/sdl_input.h"

#ifdef _WIN32
namespace {

// A program without a console window of its own has a standard error stream
// only when whoever started it handed one over (a redirection, a pipe);
// started from a console without one, it reports to that console.
void open_error_stream() {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if ((error == nullptr || error == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS) != 0) {
        if (std::freopen("CONOUT$", "w", stderr) == nullptr) return;
    }
    // The error report's line ends are its own: "\r\n" must not become "\r\r\n".
    _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace
#endif

namespace {

// The warm-up shows nothing and runs as fast as it can; it takes the
// window's events once every so many passes, which is still every
// millisecond or so, rather than after every pass.
constexpr int kWarmUpPassesBetweenEvents = 64;

MainLoop loop;

}  // namespace

// The game's whole loop, on the process's one thread: the window's events,
// a pass with the directions held and the oldest key typed, and after each
// frame its showing and the pause, until Escape.
int main() {
#ifdef _WIN32
    open_error_stream();
#endif
    SDL_SetMainReady();
    const int error = main_loop_start(loop);
    if (error != 0) return error;
    AfterPass after = AfterPass::next_pass;
    int warm_up_passes = 0;
    while (after != AfterPass::end_game) {
        if (after == AfterPass::show_frame || warm_up_passes++ % kWarmUpPassesBetweenEvents == 0) {
            sdl_display_take_events(loop);
        }
        after = main_loop_pass(loop, sdl_held_directions());
        sdl_display_show(after == AfterPass::show_frame);
        if (after == AfterPass::show_frame) SDL_Delay(kFramePauseMs);
    }
    display_close();
    return 0;
}
