#include "platform/main_loop.h"

#include <cstring>

#include "game/error_report.h"
#include "platform/display.h"

// The display opens on a world at its start values, and is named at once;
// the first frame it shows is that of the pass that spawns the last car.
// Without a display nothing of the game runs.
int main_loop_start(MainLoop& loop) {
    game_reset(loop.world);
    key_queue_clear(loop.keys);
    loop.frames_drawn = 0;
    canvas_forget(loop.canvas);
    loop.frame = display_open();
    const int open_line = __LINE__ - 1;
    if (loop.frame == nullptr) {
        display_close();
        report_runtime_error(kErrorIllegalFunctionCall, kIllegalFunctionCall, open_line, __FILE__);
        return kErrorIllegalFunctionCall;
    }
    display_set_title(title_of(kWindowTitle).text);
    return 0;
}

AfterPass main_loop_pass(MainLoop& loop, unsigned held, bool draw) {
    const PassInput input{held, key_queue_pop(loop.keys)};
    const AfterPass after = game_pass(loop.world, input);
    if (after == AfterPass::show_frame) {
        if (draw) game_draw(loop.world, loop.canvas, *loop.frame);
        ++loop.frames_drawn;
    }
    return after;
}

void main_loop_draw_into(MainLoop& loop, Frame* frame) {
    if (frame == loop.frame) return;
    loop.frame = frame;
    canvas_forget(loop.canvas);
}

Title title_of(const char* text) {
    Title title{};
    std::strncpy(title.text, text, kTitleCapacity);
    return title;
}
