// The game in a web page, in the browser's own loop: the page's thread is
// never held for long. The display opens in steps, a task each (SDL's video,
// its window, the rest), and the input (the game controllers) starts in the
// next; the warm-up runs in slices of some 10 ms, each its own task; then, at
// every frame the browser paints, the passes whose time has come run, 100 a
// second, and the last frame drawn goes to the canvas.

#include <emscripten.h>

#include <SDL.h>

#include "platform/display.h"
#include "platform/input_seam.h"
#include "platform/main_loop.h"
#include "platform/web/display_web.h"

namespace {

// A slice of the warm-up is some 10 ms: well short of the 50 ms beyond which
// a page feels stuck, long enough that giving the browser its turn between
// slices costs the warm-up little.
constexpr double kWarmUpSliceMs = 10;
// Passes are due at deadlines a pause apart, so that late timers do not slow
// the game. After a longer gap (a hidden page, a test holding a frame) the
// rhythm starts afresh rather than catching up in a burst.
constexpr double kLongestCatchUpMs = 100;

MainLoop loop;
// What the page's next turn does.
enum class Stage { start_video, make_window, open_display, start_input, warm_up, play };
Stage stage = Stage::start_video;
double next_pass_at;  // in the page's milliseconds

// The page's test hook: how many frames the game has drawn (and when the
// first reached the canvas); a test may hold the game between passes once
// holdAtFrame frames have been drawn, the last of them on the canvas, and
// heldAtFrame then says at which. The game itself knows nothing of it.
EM_JS(void, note_frames_drawn, (int count), {
    Module['framesDrawn'] = count;
    if (count == 1) Module['firstFrameTime'] = performance.now();
});

EM_JS(int, test_holds_frame, (int count), {
    var at = Module['holdAtFrame'];
    var held = typeof at == 'number' && count >= at;
    Module['heldAtFrame'] = held ? count : undefined;
    return held ? 1 : 0;
});

// The runtime stays alive for the browser's loop; ending the game ends it,
// so that the page learns the exit status.
[[noreturn]] void end_game() {
    emscripten_cancel_main_loop();
    input_close();
    display_close();
    emscripten_force_exit(0);
}

// Every source adds the directions it holds.
unsigned held_directions() { return input_held(player_on_screen(loop.world)); }

// There is no window to close in a page, and reloading it ends the game at
// once: every event is the input's.
void take_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) input_take_event(event, loop.keys);
}

void warm_up_slice() {
    const double slice_end = emscripten_get_now() + kWarmUpSliceMs;
    do {
        const AfterPass after = main_loop_pass(loop, held_directions());
        if (after == AfterPass::end_game) end_game();
        if (after == AfterPass::show_frame) {
            // The last pass of the warm-up drew the first frame: from now on
            // the game runs at the pace of the browser's painting.
            stage = Stage::play;
            web_display_show();
            note_frames_drawn(loop.frames_drawn);
            next_pass_at = emscripten_get_now() + kFramePauseMs;
            emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
            return;
        }
    } while (emscripten_get_now() < slice_end);
}

// The browser paints once a turn, so of the passes due only the last draws
// its frame (or the last before a test's hold, which shows it); every pass
// runs. A turn that runs no pass shows nothing again.
void due_passes() {
    const double now = emscripten_get_now();
    if (now - next_pass_at > kLongestCatchUpMs) next_pass_at = now;
    bool drawn = false;
    while (next_pass_at <= now && test_holds_frame(loop.frames_drawn) == 0) {
        next_pass_at += kFramePauseMs;
        const bool last = next_pass_at > now || test_holds_frame(loop.frames_drawn + 1) != 0;
        const AfterPass after = main_loop_pass(loop, held_directions(), last);
        if (after == AfterPass::end_game) end_game();
        drawn = drawn || last;
        note_frames_drawn(loop.frames_drawn);
    }
    if (drawn) web_display_show();
}

void tick() {
    switch (stage) {
        case Stage::start_video:
            web_display_start_video();
            stage = Stage::make_window;
            return;
        case Stage::make_window:
            web_display_make_window();
            stage = Stage::open_display;
            return;
        case Stage::open_display: {
            const int error = main_loop_start(loop);
            if (error != 0) {
                emscripten_cancel_main_loop();
                emscripten_force_exit(error);
            }
            // The canvas takes its pixels red first, and so the game draws them.
            canvas_set_colour_order(loop.canvas, ColourOrder::red_first);
            stage = Stage::start_input;
            return;
        }
        case Stage::start_input:
            input_start();
            stage = Stage::warm_up;
            return;
        case Stage::warm_up:
            take_events();
            warm_up_slice();
            return;
        case Stage::play:
            take_events();
            due_passes();
            return;
    }
}

}  // namespace

int main() {
    // Each turn until the first frame is a task of its own, queued at once.
    emscripten_set_main_loop(tick, 0, false);
    emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    emscripten_exit_with_live_runtime();
}
