#pragma once

// Runs the game on a thread of its own while this, the process's main thread,
// serves the window: SDL's video and event calls all stay here. Returns the
// game's exit status once it has ended and the window is closed.
int display_run(int (*game)());
