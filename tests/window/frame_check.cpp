// frame_check: reads window captures and headless frames (binary PPM, 800 x
// 600, 8 bits a channel) and tells the window tests what they show.
//
//   frame_check locate FRAME.ppm
//       prints "dot X Y blocks BX BY": the screen centre of the player's dot
//       ("none none" when it is not drawn) and the screen position, 0 to 97,
//       of the top-left corner of a block outline ("none" when no outline
//       crosses the screen on that axis). The camera moves right by one pixel
//       for every pixel BX moves left, modulo the cell size.
//   frame_check same-off-lanes FRAME.ppm EXPECTED.ppm
//       compares two frames of a run without keys (the camera at its start) on
//       every pixel that no car can cover, that is every pixel off the lane
//       lines; with exit status 1 and the first differences when they differ.
//
// Exit status 2 for a file that is not such a frame.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/frame_render.h"
#include "game/world.h"
#include "platform/display.h"

namespace {

struct Image {
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * kScreenWidth + x]; }
};

constexpr std::uint32_t kRgbMask = 0xFFFFFF;
constexpr int kDotPixels = 57;  // a filled circle of radius 4
constexpr int kDotSpan = 2 * kPlayerRadius + 1;
constexpr int kMaxReportedDifferences = 5;

int fail(const std::string& message) {
    std::fprintf(stderr, "frame_check: %s\n", message.c_str());
    return 2;
}

// Reads one header number, skipping white space and '#' comments before it.
bool read_header_number(std::FILE* file, int& value) {
    int c = std::fgetc(file);
    for (;;) {
        if (c == '#') {
            while (c != '\n' && c != EOF) c = std::fgetc(file);
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            c = std::fgetc(file);
        } else {
            break;
        }
    }
    if (c < '0' || c > '9') return false;
    value = 0;
    while (c >= '0' && c <= '9' && value < 100000) {
        value = value * 10 + (c - '0');
        c = std::fgetc(file);
    }
    // Exactly one white space character ends the header's last number.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool read_frame(const char* path, Image& image, std::string& error) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        error = std::string("cannot read '") + path + "'";
        return false;
    }
    char magic[2] = {};
    int width = 0, height = 0, max_value = 0;
    const bool header_ok = std::fread(magic, 1, 2, file) == 2 && magic[0] == 'P' && magic[1] == '6' &&
                           read_header_number(file, width) && read_header_number(file, height) &&
                           read_header_number(file, max_value);
    if (!header_ok || width != kScreenWidth || height != kScreenHeight || max_value != 255) {
        std::fclose(file);
        error = std::string("'") + path + "' is not an 800 x 600 binary PPM with 8 bits a channel";
        return false;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(width) * height * 3);
    const bool complete = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    if (!complete) {
        error = std::string("'") + path + "' ends before its last pixel";
        return false;
    }
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] =
            (std::uint32_t{bytes[3 * i]} << 16) | (std::uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
    }
    return true;
}

// The dot is drawn last, so it is always whole: 57 pixels in a 9 x 9 square.
int print_located(const Image& image) {
    int count = 0, min_x = kScreenWidth, min_y = kScreenHeight, max_x = -1, max_y = -1;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            if (image.at(x, y) != (kPlayerColour & kRgbMask)) continue;
            ++count;
            if (x < min_x) min_x = x;
            if (x > max_x) max_x = x;
            if (y < min_y) min_y = y;
            if (y > max_y) max_y = y;
        }
    }
    if (count != 0 && (count != kDotPixels || max_x - min_x + 1 != kDotSpan || max_y - min_y + 1 != kDotSpan)) {
        std::fprintf(stderr,
                     "frame_check: the player's colour covers %d pixels in %d x %d, not the dot's %d in 9 x 9\n", count,
                     max_x - min_x + 1, max_y - min_y + 1, kDotPixels);
        return 1;
    }

    // A column (row) holds a left (top) outline edge when it and the one 79
    // further on are both mostly outline: no car or label ever covers one.
    const std::uint32_t block = kBlockColour & kRgbMask;
    std::vector<int> in_column(kScreenWidth, 0), in_row(kScreenHeight, 0);
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            if (image.at(x, y) != block) continue;
            ++in_column[x];
            ++in_row[y];
        }
    }
    auto first_edge = [](const std::vector<int>& counts, int length) {
        for (int at = 0; at < kCellSize; ++at) {
            if (counts[at] > length / 2 && counts[at + kBlockSize - 1] > length / 2) return at;
        }
        return -1;
    };
    const int blocks_x = first_edge(in_column, kScreenHeight);
    const int blocks_y = first_edge(in_row, kScreenWidth);

    std::string line = "dot";
    line += count == 0 ? " none none"
                       : " " + std::to_string(min_x + kPlayerRadius) + " " + std::to_string(min_y + kPlayerRadius);
    line += " blocks";
    line += blocks_x < 0 ? " none" : " " + std::to_string(blocks_x);
    line += blocks_y < 0 ? " none" : " " + std::to_string(blocks_y);
    std::printf("%s\n", line.c_str());
    return 0;
}

bool on_lane_line(int screen_x, int screen_y) {
    return grid_offset(screen_x + kCameraStartX) == kLaneOffset || grid_offset(screen_y + kCameraStartY) == kLaneOffset;
}

int compare_off_lanes(const Image& frame, const Image& expected) {
    int differences = 0, compared = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            if (on_lane_line(x, y)) continue;
            ++compared;
            if (frame.at(x, y) == expected.at(x, y)) continue;
            if (++differences <= kMaxReportedDifferences) {
                std::fprintf(stderr, "frame_check: pixel (%d, %d) is %06X, expected %06X\n", x, y, frame.at(x, y),
                             expected.at(x, y));
            }
        }
    }
    if (differences != 0) {
        std::fprintf(stderr, "frame_check: %d of %d pixels off the lane lines differ\n", differences, compared);
        return 1;
    }
    std::printf("%d pixels off the lane lines are the same\n", compared);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* usage = "usage: frame_check locate FRAME.ppm | frame_check same-off-lanes FRAME.ppm EXPECTED.ppm";
    std::string error;
    if (argc == 3 && std::strcmp(argv[1], "locate") == 0) {
        Image image;
        if (!read_frame(argv[2], image, error)) return fail(error);
        return print_located(image);
    }
    if (argc == 4 && std::strcmp(argv[1], "same-off-lanes") == 0) {
        Image frame, expected;
        if (!read_frame(argv[2], frame, error) || !read_frame(argv[3], expected, error)) return fail(error);
        return compare_off_lanes(frame, expected);
    }
    return fail(usage);
}
