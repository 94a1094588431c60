#pragma once

// The desktop window's size out of full screen, for the display's scale.
struct WindowSize {
    int width, height;
};

// The frame's size, but under Windows at a scale above 100 %: the size the
// scale gives it, which the picture fills through the scaler. driver is
// SDL's video driver's name.
WindowSize window_size_for_desktop(const char* driver);
