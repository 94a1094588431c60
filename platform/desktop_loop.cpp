#include "platform/desktop_loop.h"

#include <SDL.h>

#include "platform/display.h"
#include "platform/display_sdl.h"
#include "platform/pad_source.h"
#include "platform/sdl_input.h"

namespace {

// The warm-up shows nothing and runs as fast as it can; it takes the
// window's events once every so many passes, which is still every
// millisecond or so, rather than after every pass.
constexpr int kWarmUpPassesBetweenEvents = 64;

MainLoop loop;
PadSource pads;

}  // namespace

int desktop_loop_run(AfterPassCall after_each_pass) {
    const int error = main_loop_start(loop);
    if (error != 0) return error;
    AfterPass after = AfterPass::next_pass;
    int warm_up_passes = 0;
    while (after != AfterPass::end_game) {
        if (after == AfterPass::show_frame || warm_up_passes++ % kWarmUpPassesBetweenEvents == 0) {
            sdl_display_take_events(loop, pads);
        }
        after = main_loop_pass(loop, sdl_held_directions() | pad_source_held(pads));
        sdl_display_show(after == AfterPass::show_frame);
        if (after_each_pass != nullptr) after_each_pass(loop, after);
        if (after == AfterPass::show_frame) SDL_Delay(kFramePauseMs);
    }
    pad_source_close(pads);
    display_close();
    return 0;
}
