#pragma once

#include <SDL.h>

// The Xlib SDL's X11 driver loaded, for the few calls the game makes itself.
#ifdef SDL_VIDEO_DRIVER_X11
#ifdef SDL_VIDEO_DRIVER_X11_DYNAMIC
constexpr const char* kXlibName = SDL_VIDEO_DRIVER_X11_DYNAMIC;
#else
constexpr const char* kXlibName = "libX11.so.6";
#endif
#endif
