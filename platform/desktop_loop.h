#pragma once

#include "platform/main_loop.h"

// The desktop game's whole loop, on the process's one thread: the window's
// events, a pass with the directions every input source holds and
// the oldest key typed, and after each frame its showing and the pause,
// until Escape. SDL must be told first that main is ready.

// What is called after each pass, and the frame it drew shown, before the
// pause. The game itself passes none. A test twin of the game, built from
// these same sources, passes its own, to move virtual pads in step with the
// passes and see what each pass showed: the game reads no file or variable
// of its own for its tests, and its test runs the very loop it plays.
using AfterPassCall = void (*)(const MainLoop& loop, AfterPass after);

// Runs the game to its end; returns the process's exit status.
int desktop_loop_run(AfterPassCall after_each_pass);
