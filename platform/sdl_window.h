#pragma once

#include <SDL.h>

#include "game/frame.h"

// The window as every SDL display makes, fills and closes it.

// The game's window, once SDL's video has started: 800 x 600 unless told
// otherwise, centred on the primary screen unless placed at (x, y), its size
// fixed, with SDL's window flags beside SDL_WINDOW_SHOWN. nullptr when SDL
// cannot make it.
SDL_Window* sdl_create_window(int width = kScreenWidth, int height = kScreenHeight, Uint32 flags = 0,
                              int x = SDL_WINDOWPOS_CENTERED, int y = SDL_WINDOWPOS_CENTERED);

// Makes that size the window's least and greatest.
void sdl_limit_window_size(SDL_Window* window, int width, int height);

// Copies the frame into the surface at its top-left corner, as much of it as
// fits, in the surface's pixel format.
void sdl_copy_frame(const Frame& frame, SDL_Surface* surface);

// Destroys the window, if there is one, and stops SDL if it was started.
void sdl_close(SDL_Window*& window, bool& sdl_started);

// Where the window's picture should be, and the moves left to put it there:
// a window manager may place a window otherwise than asked (its frame where
// the picture was asked to be, or anywhere on the way back from full screen),
// and is then asked again, the difference made up, a few times at most. One
// that ignores every move (Weston's) still places a window where it is made:
// back from full screen the window is then made anew where its picture lands
// in its place, as far from where it is made as the window manager put the
// first window's picture from where that was made, measured once the window
// manager has had time to place it, before a player could have moved it.
struct WindowPlace {
    int x, y;              // the picture's wanted top-left on the screen
    int asked_x, asked_y;  // the position last asked of SDL
    int moves_left;
    bool restoring;      // on the way back from full screen
    int made_x, made_y;  // where SDL made the window
    Uint32 made_at;      // and when, in SDL's ticks
    int width, height;   // the size it was made
    bool shift_known;
    int shift_x, shift_y;  // the picture's place less where its window was made
};

// Where SDL made the window just made: no moves asked yet.
void sdl_place_made(SDL_Window* window, WindowPlace& place);

// The window just made, its picture centred on the window's display, the
// frame's top (as the window manager tells it) kept on the screen; the place
// then kept while the window manager settles the window.
void sdl_place_centred(SDL_Window* window, WindowPlace& place);

// Called at every frame shown: half a second after the first window was
// made, measures how far from there the window manager put its picture.
void sdl_place_settle(SDL_Window* window, WindowPlace& place);

// Remembers where the window is now (before full screen), and asks for it
// there again (on the way back).
void sdl_place_remember(SDL_Window* window, WindowPlace& place);
void sdl_place_restore(SDL_Window* window, WindowPlace& place);

// The window moved or changed its size: asked again to be in the wanted
// place where it is not, once back at the size it was made, while moves are
// left. True when, back from full screen, the window manager left the window
// where it was when asked: only a window made anew, at
// sdl_place_for_new_window, can be in its place.
bool sdl_place_check(SDL_Window* window, WindowPlace& place);
void sdl_place_for_new_window(const WindowPlace& place, int& x, int& y);

// Back from desktop full screen to the window as it was made, width x height:
// SDL gives it back its size, and its fixed limits are set again, where it
// was before (place, as sdl_place_remember kept it): some window managers
// would put it elsewhere.
void sdl_leave_full_screen(SDL_Window* window, int width, int height, WindowPlace& place);
