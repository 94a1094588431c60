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
//   frame_check sample CAPTURE.ppm X Y WIDTH HEIGHT FRAME.ppm
//       reads a capture of a whole screen or window, of any size, that shows
//       the picture scaled into the rectangle at (X, Y) of WIDTH x HEIGHT, and
//       writes the 800 x 600 frame it shows, each picture pixel sampled at
//       its centre; with exit status 1 when anything outside the rectangle is
//       not black or, where WIDTH is a whole multiple k of 800, when a picture
//       pixel is not a k x k block of one colour.
//
// Exit status 2 for a file that is not such a frame or capture.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/frame_render.h"
#include "game/world.h"
#include "platform/display.h"

namespace {

struct Image {
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row
    int width = kScreenWidth;
    int height = kScreenHeight;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

constexpr int kMaxCaptureSide = 16384;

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

// Reads a binary PPM of 8 bits a channel and any size up to kMaxCaptureSide.
bool read_image(const char* path, Image& image, std::string& error) {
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
    if (!header_ok || width < 1 || height < 1 || width > kMaxCaptureSide || height > kMaxCaptureSide ||
        max_value != 255) {
        std::fclose(file);
        error = std::string("'") + path + "' is not a binary PPM with 8 bits a channel";
        return false;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(width) * height * 3);
    const bool complete = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    if (!complete) {
        error = std::string("'") + path + "' ends before its last pixel";
        return false;
    }
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] =
            (std::uint32_t{bytes[3 * i]} << 16) | (std::uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
    }
    return true;
}

bool read_frame(const char* path, Image& image, std::string& error) {
    if (!read_image(path, image, error)) return false;
    if (image.width == kScreenWidth && image.height == kScreenHeight) return true;
    error = std::string("'") + path + "' is not an 800 x 600 binary PPM with 8 bits a channel";
    return false;
}

bool write_frame(const char* path, const Image& frame) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", frame.width, frame.height);
    std::vector<unsigned char> bytes;
    bytes.reserve(frame.pixels.size() * 3);
    for (const std::uint32_t pixel : frame.pixels) {
        bytes.push_back(static_cast<unsigned char>(pixel >> 16));
        bytes.push_back(static_cast<unsigned char>(pixel >> 8));
        bytes.push_back(static_cast<unsigned char>(pixel));
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

bool parse_side(const char* text, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < 0 || parsed > kMaxCaptureSide) return false;
    value = static_cast<int>(parsed);
    return true;
}

// Picture pixel i of count, over length device pixels from start: the device
// pixel under its centre.
int centre_of(int i, int count, int start, int length) {
    return start + static_cast<int>((2LL * i + 1) * length / (2LL * count));
}

int sample_picture(const Image& capture, int x, int y, int width, int height, const char* out) {
    if (width < kScreenWidth || height < kScreenHeight || x + width > capture.width || y + height > capture.height) {
        return fail("the picture's rectangle does not lie within the capture, or is smaller than the frame");
    }
    for (int row = 0; row < capture.height; ++row) {
        for (int column = 0; column < capture.width; ++column) {
            const bool inside = column >= x && column < x + width && row >= y && row < y + height;
            if (inside || capture.at(column, row) == 0) continue;
            std::fprintf(stderr, "frame_check: (%d, %d), outside the picture, is %06X, not black\n", column, row,
                         capture.at(column, row));
            return 1;
        }
    }
    const int factor = width / kScreenWidth;
    const bool whole = width == factor * kScreenWidth && height == factor * kScreenHeight;
    Image frame;
    frame.pixels.resize(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
    for (int row = 0; row < kScreenHeight; ++row) {
        for (int column = 0; column < kScreenWidth; ++column) {
            const std::uint32_t pixel =
                capture.at(centre_of(column, kScreenWidth, x, width), centre_of(row, kScreenHeight, y, height));
            frame.pixels[static_cast<std::size_t>(row) * kScreenWidth + column] = pixel;
            if (!whole) continue;
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    if (capture.at(x + column * factor + dx, y + row * factor + dy) == pixel) continue;
                    std::fprintf(stderr, "frame_check: picture pixel (%d, %d) is not a %d x %d block of one colour\n",
                                 column, row, factor, factor);
                    return 1;
                }
            }
        }
    }
    if (!write_frame(out, frame)) return fail(std::string("cannot write '") + out + "'");
    return 0;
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
    const char* usage =
        "usage: frame_check locate FRAME.ppm | frame_check same-off-lanes FRAME.ppm EXPECTED.ppm | "
        "frame_check sample CAPTURE.ppm X Y WIDTH HEIGHT FRAME.ppm";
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
    int x = 0, y = 0, width = 0, height = 0;
    if (argc == 8 && std::strcmp(argv[1], "sample") == 0) {
        if (!parse_side(argv[3], x) || !parse_side(argv[4], y) || !parse_side(argv[5], width) ||
            !parse_side(argv[6], height)) {
            return fail(usage);
        }
        Image capture;
        if (!read_image(argv[2], capture, error)) return fail(error);
        return sample_picture(capture, x, y, width, height, argv[7]);
    }
    return fail(usage);
}
