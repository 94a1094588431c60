// screen_dot: where the player's dot is in a capture of a whole screen (binary
// PPM, 8 bits a channel, of any size), for the desktop tests on compositors
// that tell no client where another's window lies: the frame's place follows
// from the dot's, which the replay's frame gives.
//
//   screen_dot SCREEN.ppm
//       prints "X Y", the centre of the one dot in the capture; exit status 1
//       when there is none, or more than one dot's worth of its colour.
//
// Exit status 2 for a file that is not such a capture.

#include <cstdint>
#include <cstdio>
#include <vector>

#include "game/frame_render.h"

namespace {

constexpr int kMaxSide = 16384;
constexpr int kDotPixels = 57;  // a filled circle of radius kPlayerRadius
constexpr int kDotSpan = 2 * kPlayerRadius + 1;

bool read_number(std::FILE* file, int& value) {
    int c = std::fgetc(file);
    while (c == ' ' || c == '\n' || c == '\r' || c == '\t') c = std::fgetc(file);
    if (c < '0' || c > '9') return false;
    value = 0;
    while (c >= '0' && c <= '9' && value <= kMaxSide) {
        value = value * 10 + (c - '0');
        c = std::fgetc(file);
    }
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screen_dot SCREEN.ppm\n");
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "screen_dot: cannot open %s\n", argv[1]);
        return 2;
    }
    int width = 0, height = 0, depth = 0;
    const int magic_p = std::fgetc(file);
    const int magic_6 = std::fgetc(file);
    const bool header = magic_p == 'P' && magic_6 == '6' && read_number(file, width) && read_number(file, height) &&
                        read_number(file, depth);
    if (!header || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || depth != 255) {
        std::fclose(file);
        std::fprintf(stderr, "screen_dot: %s is not an 8-bit binary PPM\n", argv[1]);
        return 2;
    }
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    const std::uint32_t dot = kPlayerColour & 0xFFFFFF;
    int count = 0, min_x = width, min_y = height, max_x = -1, max_y = -1;
    for (int y = 0; y < height; ++y) {
        if (std::fread(row.data(), 1, row.size(), file) != row.size()) {
            std::fclose(file);
            std::fprintf(stderr, "screen_dot: %s is cut short\n", argv[1]);
            return 2;
        }
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &row[static_cast<std::size_t>(x) * 3];
            if ((static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]) != dot) continue;
            ++count;
            if (x < min_x) min_x = x;
            if (x > max_x) max_x = x;
            if (y < min_y) min_y = y;
            if (y > max_y) max_y = y;
        }
    }
    std::fclose(file);
    if (count != kDotPixels || max_x - min_x + 1 != kDotSpan || max_y - min_y + 1 != kDotSpan) {
        std::fprintf(stderr, "screen_dot: %d pixels of the dot's colour over %d x %d, not one dot of %d\n", count,
                     max_x - min_x + 1, max_y - min_y + 1, kDotPixels);
        return 1;
    }
    std::printf("%d %d\n", (min_x + max_x) / 2, (min_y + max_y) / 2);
    return 0;
}
