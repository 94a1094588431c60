#include "platform/x11_place.h"

#include <SDL_syswm.h>

#include "platform/xlib_name.h"

#ifdef SDL_VIDEO_DRIVER_X11
// Xlib is the one SDL loaded, asked for the window's size and where its
// origin lies on the root: two round trips to the server.
bool x11_picture_place(SDL_Window* window, int& x, int& y, int& width, int& height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
    void* xlib = SDL_LoadObject(kXlibName);
    if (xlib == nullptr) return false;
    auto translate =
        reinterpret_cast<decltype(&XTranslateCoordinates)>(SDL_LoadFunction(xlib, "XTranslateCoordinates"));
    auto geometry = reinterpret_cast<decltype(&XGetGeometry)>(SDL_LoadFunction(xlib, "XGetGeometry"));
    Display* display = info.info.x11.display;
    const Window root = DefaultRootWindow(display);
    Window child = 0, its_root = 0;
    int root_x = 0, root_y = 0, parent_x = 0, parent_y = 0;
    unsigned int window_width = 0, window_height = 0, border = 0, depth = 0;
    const bool known = translate != nullptr && geometry != nullptr &&
                       translate(display, info.info.x11.window, root, 0, 0, &root_x, &root_y, &child) != 0 &&
                       geometry(display, info.info.x11.window, &its_root, &parent_x, &parent_y, &window_width,
                                &window_height, &border, &depth) != 0;
    SDL_UnloadObject(xlib);
    if (!known) return false;
    x = root_x;
    y = root_y;
    width = static_cast<int>(window_width);
    height = static_cast<int>(window_height);
    return true;
}
#else
bool x11_picture_place(SDL_Window*, int&, int&, int&, int&) { return false; }
#endif
