#pragma once

#include <cstdint>

#include "game/game.h"
#include "platform/key_queue.h"

// What every program's loop shares, whatever shows its frames: the World
// state, the frame the game draws into and the canvas that draws it, the keys
// typed. Each program keeps one, in static storage, and owns the loop around
// it: the desktop window's (desktop_loop.cpp), the web page's
// (web/main_web.cpp), the replay tool's, the tests' and the benchmarks'.
struct MainLoop {
    WorldState world;  // the one World state of the run
    Frame* frame;      // where the game draws: the frame the display shows
    Canvas canvas;
    KeyQueue keys;  // typed and not yet taken; each pass takes one
    std::int32_t frames_drawn;
};

// Resets the world, opens the display and names the window. When no display
// can be made, closes what was opened, writes the error report naming the
// line of the open request and returns the error number; 0 otherwise.
int main_loop_start(MainLoop& loop);

// One pass with the directions held and the oldest key typed; when the pass
// asks for its frame, draws it into loop.frame, unless draw is false: a loop
// whose screen will never show that frame (another pass comes before the
// screen is painted) need not draw it. frames_drawn counts the frames the
// passes asked for, drawn or not.
AfterPass main_loop_pass(MainLoop& loop, unsigned held, bool draw = true);

// Points the game's drawing at frame, where the display shows it now; a
// frame other than the last is drawn in full. Holds no frame that the
// display has let go of: a loop calls it before each pass.
void main_loop_draw_into(MainLoop& loop, Frame* frame);

// The first 127 characters of text, which a window's caption keeps.
constexpr int kTitleCapacity = 127;
struct Title {
    char text[kTitleCapacity + 1];
};
Title title_of(const char* text);
