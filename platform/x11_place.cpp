#include "platform/x11_place.h"

#include <SDL_syswm.h>

#include "platform/xlib_name.h"

#ifdef SDL_VIDEO_DRIVER_X11
namespace {

struct XlibCalls {
    decltype(&XTranslateCoordinates) translate_coordinates;
    decltype(&XGetGeometry) get_geometry;
};

// From the Xlib SDL loaded, found once and kept loaded, as SDL keeps it while
// its X11 driver runs: loading it at every call would cost a little memory
// each time under some tools (ThreadSanitizer's).
const XlibCalls& xlib_calls() {
    static const XlibCalls calls = [] {
        XlibCalls found{nullptr, nullptr};
        void* xlib = SDL_LoadObject(kXlibName);
        if (xlib == nullptr) return found;
        found.translate_coordinates =
            reinterpret_cast<decltype(&XTranslateCoordinates)>(SDL_LoadFunction(xlib, "XTranslateCoordinates"));
        found.get_geometry = reinterpret_cast<decltype(&XGetGeometry)>(SDL_LoadFunction(xlib, "XGetGeometry"));
        return found;
    }();
    return calls;
}

}  // namespace

// The window's size and where its origin lies on the root: two round trips
// to the server.
bool x11_picture_place(SDL_Window* window, int& x, int& y, int& width, int& height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
    const XlibCalls& xlib = xlib_calls();
    if (xlib.translate_coordinates == nullptr || xlib.get_geometry == nullptr) return false;
    Display* display = info.info.x11.display;
    Window child = 0, root = 0;
    int root_x = 0, root_y = 0, parent_x = 0, parent_y = 0;
    unsigned int window_width = 0, window_height = 0, border = 0, depth = 0;
    if (xlib.translate_coordinates(display, info.info.x11.window, DefaultRootWindow(display), 0, 0, &root_x, &root_y,
                                   &child) == 0 ||
        xlib.get_geometry(display, info.info.x11.window, &root, &parent_x, &parent_y, &window_width, &window_height,
                          &border, &depth) == 0) {
        return false;
    }
    x = root_x;
    y = root_y;
    width = static_cast<int>(window_width);
    height = static_cast<int>(window_height);
    return true;
}
#else
bool x11_picture_place(SDL_Window*, int&, int&, int&, int&) { return false; }
#endif
