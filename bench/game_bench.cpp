// The game's costs beside the floors the machine sets: writing every pixel of
// the frame once (a memset) and copying the frame into a window-sized buffer.
// Every benchmark runs the game's own code, the passes through the same main
// loop as every program, over the headless display.

#include <benchmark/benchmark.h>

#include <cstring>

#include "game/frame.h"
#include "game/game.h"
#include "game/traffic.h"
#include "game/world.h"
#include "platform/main_loop.h"

namespace {

constexpr int kWarmUpPasses = kCarCapacity - 1;

MainLoop loop;
WorldState& world = loop.world;
WorldState running;  // the state after the warm-up and the first drawn pass
Frame floor_frame;
Frame window_buffer;

// The world of a run that has reached its running phase, made once; the loop
// is started afresh, so that its first frame is drawn in full.
const WorldState& running_world() {
    static bool made = false;
    if (!made) {
        main_loop_start(loop);
        for (int pass = 0; pass < kCarCapacity; ++pass) main_loop_pass(loop, 0);
        running = world;
        made = true;
    }
    main_loop_start(loop);
    return running;
}

void warm_up(benchmark::State& state) {
    main_loop_start(loop);
    for (auto _ : state) {
        game_reset(world);
        for (int pass = 0; pass < kWarmUpPasses; ++pass) main_loop_pass(loop, 0);
        benchmark::DoNotOptimize(world);
    }
}

// Times whole passes of world, from where it stands, with the directions held.
void time_passes(benchmark::State& state, unsigned held) {
    for (auto _ : state) {
        main_loop_pass(loop, held);
        benchmark::ClobberMemory();
    }
}

void drawn_pass(benchmark::State& state) {
    world = running_world();
    time_passes(state, 0);
}

// A pass while the player walks right and the camera follows: every frame
// has a background of its own, the last one's pixels cleared and the
// outlines and label drawn again.
void drawn_pass_camera_moving(benchmark::State& state) {
    world = running_world();
    const std::int32_t camera_x = world.camera_x;
    while (world.camera_x == camera_x) main_loop_pass(loop, kHeldRight);
    time_passes(state, kHeldRight);
}

// A whole headless replay with Right held from the first pass: from pass
// 4000 on every pass draws, and after the first few hundred the camera moves
// in every one, so each frame has a background of its own.
constexpr int kWalkPasses = 24000;

void walk_right(benchmark::State& state) {
    for (auto _ : state) {
        main_loop_start(loop);
        for (int pass = 0; pass < kWalkPasses; ++pass) main_loop_pass(loop, kHeldRight);
        benchmark::DoNotOptimize(world);
    }
}

void frame_alone(benchmark::State& state) {
    world = running_world();
    for (auto _ : state) {
        game_draw(world, loop.canvas, *loop.frame);
        benchmark::ClobberMemory();
    }
}

// Traffic over the first car_count cars of the running world.
void traffic(benchmark::State& state) {
    world = running_world();
    world.car_count = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        advance_traffic(world);
        benchmark::ClobberMemory();
    }
    state.counters["per_car"] = benchmark::Counter(static_cast<double>(state.range(0)) * state.iterations(),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void floor_memset(benchmark::State& state) {
    int value = 0;
    for (auto _ : state) {
        std::memset(&floor_frame, value, sizeof floor_frame);
        value ^= 1;
        benchmark::ClobberMemory();
    }
}

void floor_copy(benchmark::State& state) {
    world = running_world();
    main_loop_pass(loop, 0);
    const Frame& source = *loop.frame;
    for (auto _ : state) {
        std::memcpy(&window_buffer, &source, sizeof window_buffer);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(floor_memset)->Unit(benchmark::kMicrosecond);
BENCHMARK(floor_copy)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawn_pass)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawn_pass_camera_moving)->Unit(benchmark::kMicrosecond);
BENCHMARK(frame_alone)->Unit(benchmark::kMicrosecond);
BENCHMARK(walk_right)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(traffic)->Arg(500)->Arg(1000)->Arg(2000)->Arg(3000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(warm_up)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
