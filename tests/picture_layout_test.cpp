#include "platform/picture_layout.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/frame_scaler.h"

namespace {

constexpr ScreenPoint kOff = {-1, -1};

}  // namespace

// Which picture pixel a point of the window falls on. In the window the game
// made, a window point is a picture pixel. Scaled, the picture is the largest
// 4:3 rectangle that fits the drawing area, centred (1440 x 1080 from x 240
// at 1920 x 1080, 1.8 device pixels a picture pixel; 2880 x 2160 from x 480
// at 3840 x 2160, 3.6 a pixel), and a device pixel shows the picture pixel
// under its centre: picture pixel floor((d - start + 1/2) * 800 / width).
// A dense window has more device pixels than points: point p is device pixel
// p * device pixels / points.
TEST(PictureLayout, WindowPointsToPicturePixels) {
    struct Case {
        const char* what;
        PictureLayout layout;
        int x, y;
        ScreenPoint expected;  // kOff off the picture
    };
    const PictureLayout window = {Presentation::straight, 800, 600, 800, 600};
    const PictureLayout full_hd = {Presentation::scaled, 1920, 1080, 1920, 1080};
    const PictureLayout uhd = {Presentation::scaled, 3840, 2160, 3840, 2160};
    // Windows at 150 %: the window the game made 1200 x 900, scaled into.
    const PictureLayout windows_150 = {Presentation::scaled, 1200, 900, 1200, 900};
    // Full screen on a desktop of scale 2: 1280 x 800 points, 2560 x 1600
    // device pixels, the picture 2133 x 1600 from x 213.
    const PictureLayout dense_full = {Presentation::scaled, 1280, 800, 2560, 1600};
    // A window another program made 1000 x 700: the frame at its top-left.
    const PictureLayout resized = {Presentation::top_left, 1000, 700, 1000, 700};
    const Case cases[] = {
        {"window, top-left", window, 0, 0, {0, 0}},
        {"window, the dot's start", window, 391, 291, {391, 291}},
        {"window, bottom-right", window, 799, 599, {799, 599}},
        {"window, right of it", window, 800, 0, kOff},
        {"window, below it", window, 0, 600, kOff},
        {"window, left of it", window, -1, 5, kOff},
        {"1920 x 1080, the picture's first pixel", full_hd, 240, 0, {0, 0}},
        {"1920 x 1080, the black left of it", full_hd, 239, 0, kOff},
        // Device pixel 241: (1 + 1/2) / 1.8 = 0.83; 242: 1.39.
        {"1920 x 1080, the second device pixel", full_hd, 241, 1, {0, 0}},
        {"1920 x 1080, the third device pixel", full_hd, 242, 2, {1, 1}},
        {"1920 x 1080, the middle", full_hd, 960, 540, {400, 300}},
        {"1920 x 1080, the picture's last pixel", full_hd, 1679, 1079, {799, 599}},
        {"1920 x 1080, the black right of it", full_hd, 1680, 500, kOff},
        {"3840 x 2160, the picture's first pixel", uhd, 480, 0, {0, 0}},
        {"3840 x 2160, the black left of it", uhd, 479, 1000, kOff},
        // (4 + 1/2) / 3.6 = 1.25.
        {"3840 x 2160, the fifth device pixel", uhd, 484, 4, {1, 1}},
        {"3840 x 2160, the middle", uhd, 1920, 1080, {400, 300}},
        {"3840 x 2160, the picture's last pixel", uhd, 3359, 2159, {799, 599}},
        {"3840 x 2160, the black right of it", uhd, 3360, 1000, kOff},
        {"Windows at 150 %, top-left", windows_150, 0, 0, {0, 0}},
        // (1 + 1/2) / 1.5 = 1.
        {"Windows at 150 %, the second device pixel", windows_150, 1, 1, {1, 1}},
        {"Windows at 150 %, the middle", windows_150, 600, 450, {400, 300}},
        {"Windows at 150 %, bottom-right", windows_150, 1199, 899, {799, 599}},
        {"Windows at 150 %, off the window", windows_150, 1200, 899, kOff},
        // Point 107 is device pixel 214: (1 + 1/2) / (2133 / 800) = 0.56.
        {"dense full screen, the black left of the picture", dense_full, 106, 0, kOff},
        {"dense full screen, the picture's first pixel", dense_full, 107, 0, {0, 0}},
        {"dense full screen, the middle", dense_full, 640, 400, {400, 300}},
        {"dense full screen, bottom-right of the picture", dense_full, 1172, 799, {799, 599}},
        {"dense full screen, the black right of it", dense_full, 1173, 799, kOff},
        {"resized, the frame's bottom-right", resized, 799, 599, {799, 599}},
        {"resized, right of the frame", resized, 800, 10, kOff},
        {"resized, below the frame", resized, 10, 600, kOff},
    };
    for (const Case& c : cases) {
        ScreenPoint got = kOff;
        const bool on_picture = window_to_picture(c.layout, c.x, c.y, got);
        const bool expected_on = c.expected.x >= 0;
        EXPECT_EQ(on_picture, expected_on) << c.what;
        if (!on_picture || !expected_on) continue;
        EXPECT_EQ(got.x, c.expected.x) << c.what;
        EXPECT_EQ(got.y, c.expected.y) << c.what;
    }
}

// Every device pixel of a scaled picture maps back to the picture pixel the
// scaler paints there, at each size the scaler is tested at.
TEST(PictureLayout, ScaledPointsFallOnThePixelsTheScalerPaints) {
    static FrameScaler scaler;
    for (const auto& size :
         {std::pair{1920, 1080}, std::pair{3840, 2160}, std::pair{1366, 768}, std::pair{1200, 900}}) {
        const PictureLayout layout = {Presentation::scaled, size.first, size.second, size.first, size.second};
        frame_scaler_target(scaler, nullptr, size.first * 4, size.first, size.second, false);
        for (int x = 0; x < kScreenWidth; ++x) {
            for (int d = scaler.column_start[x]; d < scaler.column_start[x + 1]; ++d) {
                ScreenPoint point{};
                ASSERT_TRUE(window_to_picture(layout, d, scaler.row_start[0], point)) << d;
                ASSERT_EQ(point.x, x) << "device column " << d << " at " << size.first << " x " << size.second;
            }
        }
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int d = scaler.row_start[y]; d < scaler.row_start[y + 1]; ++d) {
                ScreenPoint point{};
                ASSERT_TRUE(window_to_picture(layout, scaler.column_start[0], d, point)) << d;
                ASSERT_EQ(point.y, y) << "device row " << d << " at " << size.first << " x " << size.second;
            }
        }
    }
}
