#pragma once

#include <cstdint>

#include "platform/key_queue.h"

// The display facility: everything the game takes from its platform. There are
// three: a real window (display_sdl.cpp), the same in a web page
// (web/display_web.cpp) and a headless twin over a memory frame buffer
// (display_headless.cpp); a program links exactly one. All calls come from the
// game's one thread.
//
// A frame is drawn between display_lock and display_unlock_all_lines, and
// only there; in between, only the drawing calls below and the key queries may
// be made. A debug build stops at any other call: opening, closing, naming or
// pausing while the lock is held would keep the window from being served.

// The one size the facility opens.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

enum class DisplayMode { windowed };

// An 800 x 600 window with a caption, not resizable by the user, centred on
// the primary screen, every pixel black. False when no display can be made
// (also when the only one is invisible); whatever was opened is closed again.
bool display_open(int width, int height, int bits_per_pixel, DisplayMode mode);

// Shows the first 127 characters of text as the window's caption. The window
// takes the request once it has taken any earlier one; the game waits for no
// more than that.
void display_set_title(const char* text);

// Locks nest. While a lock is held nothing is shown; the outermost unlock
// marks all lines changed, so the finished frame reaches the window at the
// next refresh (about every 10 ms).
void display_lock();
void display_unlock_all_lines();

// A frame has two layers: a background, begun by display_clear (what the
// camera sees of the city), and an overlay over it, from
// display_begin_overlay on (what moves: the cars and the dot). A caller whose
// background is the same picture whenever some key is (the camera position)
// says so first thing in the frame: display_reuse_background(key) is true
// when the last frame had that key, and then puts its background back, the
// overlay taken off, so that the caller draws only the new overlay; false
// means the caller draws the background. Either way every frame shown is the
// frame that drawing each operation in turn would give.
bool display_reuse_background(std::uint64_t key);
void display_begin_overlay();

// Drawing into the frame buffer; see frame.h for what each draws.
void display_clear();
void display_text(int x, int y, const char* text, std::uint32_t colour);
void display_line(int x1, int y1, int x2, int y2, std::uint32_t colour);
void display_box(int x1, int y1, int x2, int y2, std::uint32_t colour);
void display_fill_circle(int x, int y, int radius, std::uint32_t colour);

// True while the key with this PC scan code is held; 72, 80, 75 and 77 are Up,
// Down, Left and Right from the cursor keys or the keypad's 8, 2, 4 and 6. All
// read as released after the window gains or loses the focus.
bool display_key_down(int scan_code);

// The oldest key waiting in the 15-key queue, or the empty key.
KeyText display_next_key();

// A plain wait that no key press cuts short.
void display_pause(int milliseconds);

// Closes the window; safe to call when nothing is open.
void display_close();
