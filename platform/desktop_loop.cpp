#include "platform/desktop_loop.h"

#include <SDL.h>

#include "platform/display.h"
#include "platform/display_sdl.h"
#include "platform/input_seam.h"

namespace {

// The warm-up shows nothing and runs as fast as it can; it takes the
// window's events once every so many passes, which is still every
// millisecond or so, rather than after every pass.
constexpr int kWarmUpPassesBetweenEvents = 64;

MainLoop loop;

// Every event goes to the input, and to the window, which takes its own.
void take_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        input_take_event(event, loop.keys);
        sdl_display_take_event(event, loop.keys);
    }
}

}  // namespace

int desktop_loop_run(AfterPassCall after_each_pass) {
    // The input starts once SDL's video has, before the window shows: the
    // controllers' drivers may take a while to start (under Windows, Wine
    // above all), and a key pressed as soon as the window shows counts.
    if (sdl_display_start_video()) input_start();
    const int error = main_loop_start(loop);
    if (error != 0) return error;
    AfterPass after = AfterPass::next_pass;
    int warm_up_passes = 0;
    while (after != AfterPass::end_game) {
        if (after == AfterPass::show_frame || warm_up_passes++ % kWarmUpPassesBetweenEvents == 0) take_events();
        main_loop_draw_into(loop, sdl_display_frame());
        after = main_loop_pass(loop, input_held(player_on_screen(loop.world)));
        sdl_display_show(after == AfterPass::show_frame);
        if (after_each_pass != nullptr) after_each_pass(loop, after);
        if (after == AfterPass::show_frame) SDL_Delay(kFramePauseMs);
    }
    input_close();
    display_close();
    return 0;
}
