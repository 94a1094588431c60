#include "platform/frame_scaler.h"

#include <algorithm>
#include <cstring>

#include "platform/pixel_order.h"

namespace {

// The picture's side ratio, 4:3, and its pixels compared at a time.
constexpr int kRatioWidth = 4;
constexpr int kRatioHeight = 3;
constexpr int kCompareRun = 8;
static_assert(kScreenWidth % kCompareRun == 0, "a row is a whole number of compared runs");

std::uint32_t shown_colour(std::uint32_t pixel, bool swap_red_blue) { return swap_red_blue ? red_first(pixel) : pixel; }

// Device pixel where each of count picture pixels starts, from start over
// length, the last entry the end; all within 0 to limit. Each device pixel
// shows the picture pixel under its centre, so picture pixel i starts at the
// first device pixel d with (d + 1/2) * count / length >= i, and its own
// centre always falls within it.
void fill_starts(std::int32_t* starts, int count, int start, int length, int limit) {
    for (int i = 0; i <= count; ++i) {
        const long long offset = (2LL * i * length + count - 1) / (2LL * count);
        starts[i] = static_cast<std::int32_t>(std::clamp<long long>(start + offset, 0, limit));
    }
}

// The block of device pixels that picture pixel (x, y) covers, in its colour.
void paint_block(FrameScaler& scaler, int x, int y, std::uint32_t colour) {
    const int left = scaler.column_start[x], right = scaler.column_start[x + 1];
    std::uint32_t* row = scaler.pixels + static_cast<std::ptrdiff_t>(scaler.row_start[y]) * scaler.pitch;
    for (int r = scaler.row_start[y]; r < scaler.row_start[y + 1]; ++r, row += scaler.pitch) {
        std::fill(row + left, row + right, colour);
    }
}

// Every device pixel of every row in one colour: the black around the picture
// and under it, before it is shown in full.
void paint_black(FrameScaler& scaler) {
    const std::uint32_t black = shown_colour(kFrameBlack, scaler.swap_red_blue);
    std::uint32_t* row = scaler.pixels;
    for (int r = 0; r < scaler.height; ++r, row += scaler.pitch) std::fill(row, row + scaler.width, black);
}

int show_whole(FrameScaler& scaler, const Frame& frame, ScreenRect* changed) {
    paint_black(scaler);
    for (int y = 0; y < kScreenHeight; ++y) {
        if (scaler.row_start[y] == scaler.row_start[y + 1]) continue;
        // Each picture row is scaled once; its other device rows are copies.
        const std::uint32_t* source = frame.pixels[y];
        std::uint32_t* first = scaler.pixels + static_cast<std::ptrdiff_t>(scaler.row_start[y]) * scaler.pitch;
        for (int x = 0; x < kScreenWidth; ++x) {
            std::fill(first + scaler.column_start[x], first + scaler.column_start[x + 1],
                      shown_colour(source[x], scaler.swap_red_blue));
        }
        const int left = scaler.column_start[0], span = scaler.column_start[kScreenWidth] - left;
        std::uint32_t* row = first + scaler.pitch;
        for (int r = scaler.row_start[y] + 1; r < scaler.row_start[y + 1]; ++r, row += scaler.pitch) {
            std::memcpy(row + left, first + left, static_cast<std::size_t>(span) * sizeof(std::uint32_t));
        }
    }
    scaler.last = frame;
    scaler.redraw_needed = false;
    changed[0] = {0, 0, scaler.width, scaler.height};
    return 1;
}

}  // namespace

ScreenRect picture_rect(int width, int height) {
    if (width < kScreenWidth || height < kScreenHeight) {
        return {(width - kScreenWidth) / 2, (height - kScreenHeight) / 2, kScreenWidth, kScreenHeight};
    }
    int picture_width = width, picture_height = height;
    if (static_cast<long long>(width) * kRatioHeight > static_cast<long long>(height) * kRatioWidth) {
        picture_width = static_cast<int>(static_cast<long long>(height) * kRatioWidth / kRatioHeight);
    } else {
        picture_height = static_cast<int>(static_cast<long long>(width) * kRatioHeight / kRatioWidth);
    }
    return {(width - picture_width) / 2, (height - picture_height) / 2, picture_width, picture_height};
}

void frame_scaler_target(FrameScaler& scaler, void* pixels, int pitch_bytes, int width, int height,
                         bool swap_red_blue) {
    scaler.pixels = static_cast<std::uint32_t*>(pixels);
    scaler.pitch = pitch_bytes / static_cast<int>(sizeof(std::uint32_t));
    scaler.width = width;
    scaler.height = height;
    scaler.swap_red_blue = swap_red_blue;
    scaler.picture = picture_rect(width, height);
    fill_starts(scaler.column_start, kScreenWidth, scaler.picture.x, scaler.picture.width, width);
    fill_starts(scaler.row_start, kScreenHeight, scaler.picture.y, scaler.picture.height, height);
    scaler.redraw_needed = true;
}

int frame_scaler_show(FrameScaler& scaler, const Frame& frame, ScreenRect* changed) {
    if (scaler.pixels == nullptr || scaler.width <= 0 || scaler.height <= 0) return 0;
    if (scaler.redraw_needed) return show_whole(scaler, frame, changed);
    int count = 0;
    for (int band = 0; band < kBandCount; ++band) {
        const int top = band * kBandRows, bottom = std::min(top + kBandRows, kScreenHeight);
        int left = kScreenWidth, right = -1;
        for (int y = top; y < bottom; ++y) {
            const std::uint32_t* source = frame.pixels[y];
            std::uint32_t* last = scaler.last.pixels[y];
            if (std::memcmp(source, last, sizeof frame.pixels[y]) == 0) continue;
            for (int run = 0; run < kScreenWidth; run += kCompareRun) {
                if (std::memcmp(source + run, last + run, kCompareRun * sizeof(std::uint32_t)) == 0) continue;
                for (int x = run; x < run + kCompareRun; ++x) {
                    if (source[x] == last[x]) continue;
                    last[x] = source[x];
                    paint_block(scaler, x, y, shown_colour(source[x], scaler.swap_red_blue));
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        if (right < 0) continue;
        const ScreenRect rect = {scaler.column_start[left], scaler.row_start[top],
                                 scaler.column_start[right + 1] - scaler.column_start[left],
                                 scaler.row_start[bottom] - scaler.row_start[top]};
        if (rect.width > 0 && rect.height > 0) changed[count++] = rect;
    }
    return count;
}
