#define SDL_MAIN_HANDLED
#include <SDL.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#endif

#include "platform/desktop_loop.h"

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

// The game: on Windows its error stream first, then the desktop loop.
int main() {
#ifdef _WIN32
    open_error_stream();
#endif
    SDL_SetMainReady();
    return desktop_loop_run(nullptr);
}
