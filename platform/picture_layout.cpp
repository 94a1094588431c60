#include "platform/picture_layout.h"

#include "game/frame.h"
#include "platform/frame_scaler.h"

namespace {

// The pixel of count pixels over length, from start, under device pixel
// device's centre: the scaler's nearest neighbour; -1 outside.
int pixel_under(int device, int start, int length, int count) {
    if (device < start || device >= start + length) return -1;
    return static_cast<int>((2LL * (device - start) + 1) * count / (2LL * length));
}

}  // namespace

bool window_to_picture(const PictureLayout& layout, int window_x, int window_y, ScreenPoint& point) {
    if (window_x < 0 || window_y < 0 || window_x >= layout.window_width || window_y >= layout.window_height) {
        return false;
    }
    // A dense window's surface has more device pixels than the window has
    // points.
    const int device_x = static_cast<int>(static_cast<long long>(window_x) * layout.area_width / layout.window_width);
    const int device_y = static_cast<int>(static_cast<long long>(window_y) * layout.area_height / layout.window_height);
    ScreenRect picture = {0, 0, kScreenWidth, kScreenHeight};
    if (layout.presentation == Presentation::scaled) picture = picture_rect(layout.area_width, layout.area_height);
    const int x = pixel_under(device_x, picture.x, picture.width, kScreenWidth);
    const int y = pixel_under(device_y, picture.y, picture.height, kScreenHeight);
    if (x < 0 || y < 0) return false;
    point = {x, y};
    return true;
}
