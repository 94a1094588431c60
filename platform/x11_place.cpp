#include "platform/x11_place.h"

#include <SDL_syswm.h>

#include "platform/xlib_name.h"

#ifdef SDL_VIDEO_DRIVER_X11
// Xlib is the one SDL loaded, asked only where the window's origin lies on
// the root, a round trip to the server.
bool x11_picture_place(SDL_Window* window, int& x, int& y) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
    void* xlib = SDL_LoadObject(kXlibName);
    if (xlib == nullptr) return false;
    auto translate =
        reinterpret_cast<decltype(&XTranslateCoordinates)>(SDL_LoadFunction(xlib, "XTranslateCoordinates"));
    Window child = 0;
    int root_x = 0, root_y = 0;
    const bool known = translate != nullptr &&
                       translate(info.info.x11.display, info.info.x11.window, DefaultRootWindow(info.info.x11.display),
                                 0, 0, &root_x, &root_y, &child) != 0;
    SDL_UnloadObject(xlib);
    if (!known) return false;
    x = root_x;
    y = root_y;
    return true;
}
#else
bool x11_picture_place(SDL_Window*, int&, int&) { return false; }
#endif
