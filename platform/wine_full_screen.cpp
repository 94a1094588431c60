/*
 * Compares a full-screen window's reported size with its display's bounds and, where they differ,
 * resizes the native window through Win32.
 */
#include "platform/wine_full_screen.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <SDL_syswm.h>
#include <windows.h>
#endif

#ifdef _WIN32
namespace {

constexpr int kFullScreenResizes = 3;

}  // namespace
#endif

void keep_full_screen_size([[maybe_unused]] FullScreenResizes& resizes, [[maybe_unused]] SDL_Window* window,
                           [[maybe_unused]] const SDL_WindowEvent& event) {
#ifdef _WIN32
    if (resizes.count >= kFullScreenResizes) return;
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0) return;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) return;
    if (event.data1 == bounds.w && event.data2 == bounds.h) return;
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo fails unless the struct's version is set first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return;
    // Counted before the call, since SetWindowPos sends its size messages before it returns;
    // failed lookups above use up none of the three.
    ++resizes.count;
    SetWindowPos(info.info.win.window, HWND_TOP, bounds.x, bounds.y, bounds.w, bounds.h,
                 SWP_NOACTIVATE | SWP_NOCOPYBITS);
#endif
}
