#include "game/frame_render.h"

#include "platform/display.h"

// Screen coordinates go to the display as they are, however far off the
// screen; the display clips.
void draw_frame(const WorldState& world) {
    const std::int32_t cx = world.camera_x;
    const std::int32_t cy = world.camera_y;
    display_lock();
    display_clear();
    display_text(kLabelX - cx, kLabelY - cy, kLabelText, kLabelColour);

    // From one cell before the one holding the top-left screen edge (division
    // truncates towards zero) to the cell holding the bottom-right edge.
    const std::int32_t last_bx = cx + kScreenWidth;
    const std::int32_t last_by = cy + kScreenHeight;
    for (std::int32_t bx = (cx / kCellSize) * kCellSize - kCellSize; bx <= last_bx; bx += kCellSize) {
        for (std::int32_t by = (cy / kCellSize) * kCellSize - kCellSize; by <= last_by; by += kCellSize) {
            const std::int32_t left = bx - cx;
            const std::int32_t top = by - cy;
            display_box(left, top, left + kBlockSize - 1, top + kBlockSize - 1, kBlockColour);
        }
    }

    for (std::int32_t slot = 1; slot <= world.car_count; ++slot) {
        const Car& car = world.cars[slot - 1];
        const std::int32_t x = car.x - cx;
        const std::int32_t y = car.y - cy;
        display_line(x, y, x + car.dx, y + car.dy, static_cast<std::uint32_t>(car.colour));
    }

    display_fill_circle(world.player_x - cx, world.player_y - cy, kPlayerRadius, kPlayerColour);
    display_unlock_all_lines();
}
