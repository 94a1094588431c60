#pragma once

#include <cstdint>

// The IBM PC BIOS 8 x 8 font, code page 437: row r of the glyph of character i
// is kFont8x8[i][r], its leftmost pixel in bit 7.
extern const std::uint8_t kFont8x8[256][8];
