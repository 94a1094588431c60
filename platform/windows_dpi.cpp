#include "platform/windows_dpi.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "game/frame.h"

namespace {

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

}  // namespace

WindowSize window_size_for_desktop(const char* driver) {
    const WindowSize frame_size = {kScreenWidth, kScreenHeight};
    float dpi = 0;
    if (std::strcmp(driver, "windows") != 0 || SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) != 0) return frame_size;
    if (dpi <= kWindowsBaseDpi) return frame_size;
    return {static_cast<int>(std::lround(kScreenWidth * dpi / kWindowsBaseDpi)),
            static_cast<int>(std::lround(kScreenHeight * dpi / kWindowsBaseDpi))};
}
