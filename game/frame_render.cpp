#include "game/frame_render.h"

#include "game/game.h"

// The background is what the camera sees of the city: the same picture
// wherever the camera stands, so the camera position is its key.
static std::uint64_t background_key(std::int32_t camera_x, std::int32_t camera_y) {
    return std::uint64_t{static_cast<std::uint32_t>(camera_x)} << 32 | static_cast<std::uint32_t>(camera_y);
}

// Screen coordinates go to the drawing calls as they are, however far off
// the screen; the drawing calls clip.
static void draw_city(Canvas& canvas, std::int32_t cx, std::int32_t cy) {
    canvas_clear(canvas);
    canvas_text(canvas, kLabelX - cx, kLabelY - cy, kLabelText, kLabelColour);
    // From one cell before the one holding the top-left screen edge (division
    // truncates towards zero) to the cell holding the bottom-right edge.
    const std::int32_t last_bx = cx + kScreenWidth;
    const std::int32_t last_by = cy + kScreenHeight;
    for (std::int32_t bx = (cx / kCellSize) * kCellSize - kCellSize; bx <= last_bx; bx += kCellSize) {
        for (std::int32_t by = (cy / kCellSize) * kCellSize - kCellSize; by <= last_by; by += kCellSize) {
            const std::int32_t left = bx - cx;
            const std::int32_t top = by - cy;
            canvas_box(canvas, left, top, left + kBlockSize - 1, top + kBlockSize - 1, kBlockColour);
        }
    }
}

void game_draw(const WorldState& world, Canvas& canvas, Frame& target) {
    const std::int32_t cx = world.camera_x;
    const std::int32_t cy = world.camera_y;
    canvas_begin(canvas, target);
    if (!canvas_reuse_background(canvas, background_key(cx, cy))) draw_city(canvas, cx, cy);
    canvas_begin_overlay(canvas);
    const std::int32_t car_count = world.car_count;
    for (std::int32_t slot = 1; slot <= car_count; ++slot) {
        const Car& car = world.cars[slot - 1];
        const std::int32_t x = car.x - cx;
        const std::int32_t y = car.y - cy;
        // A car's pixels lie within a pixel of its head: one whose head lies
        // further off the screen shows nothing, and is passed over.
        if (x < -1 || x > kScreenWidth || y < -1 || y > kScreenHeight) continue;
        canvas_line(canvas, x, y, x + car.dx, y + car.dy, static_cast<std::uint32_t>(car.colour));
    }
    canvas_fill_circle(canvas, world.player_x - cx, world.player_y - cy, kPlayerRadius, kPlayerColour);
    canvas_end(canvas);
}
