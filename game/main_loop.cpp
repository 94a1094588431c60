/*
 * Runs the game from reset to exit: opens the display, then repeats passes over one shared state,
 * each spawning, moving and perhaps drawing, until Escape. If the display fails to open, no pass
 * runs and the error number becomes the exit status.
 */
#include "game/main_loop.h"

#include "game/error_report.h"
#include "game/frame_render.h"
#include "game/player.h"
#include "game/traffic.h"
#include "platform/display.h"

constexpr int kScreenBitsPerPixel = 32;
constexpr int kFramePauseMs = 10;

// The one World state of the run, for the whole run.
static WorldState world_state;

int game_start() {
    const bool opened = display_open(kScreenWidth, kScreenHeight, kScreenBitsPerPixel, DisplayMode::windowed);
    const int open_line = __LINE__ - 1;  // the report names the line of the open request
    if (!opened) {
        display_close();
        report_runtime_error(kErrorIllegalFunctionCall, kIllegalFunctionCall, open_line, __FILE__);
        return kErrorIllegalFunctionCall;
    }
    display_set_title(kWindowTitle);
    return 0;
}

bool run_pass(WorldState& world) {
    if (world.car_count < kCarCapacity) {
        // Raised before the call, as spawn_car fills cars[car_count - 1].
        ++world.car_count;
        spawn_car(world);
    }
    advance_traffic(world);
    move_player(world);
    // From an empty world, pass 4000 adds the last car and draws the first frame; earlier passes
    // neither draw nor pause.
    if (world.car_count >= kCarCapacity) {
        draw_frame(world);
        display_pause(kFramePauseMs);
    }
    return key_is_escape(display_next_key());
}

int game_main() {
    world_reset(world_state);
    const int error = game_start();
    if (error != 0) return error;
    while (!run_pass(world_state)) {
    }
    display_close();
    return 0;
}
