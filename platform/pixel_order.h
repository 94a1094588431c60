#pragma once

#include <cstdint>

// The colour of a frame's word, 0xAARRGGBB, with red and blue changed round:
// 0x00BBGGRR, red in the lowest byte, as some screens take their pixels (a
// surface of BGR888, a canvas's bytes red, green, blue and alpha).
constexpr std::uint32_t red_first(std::uint32_t pixel) {
    return (pixel & 0x0000FF00u) | (pixel & 0x000000FFu) << 16 | (pixel >> 16 & 0x000000FFu);
}
