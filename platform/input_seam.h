#pragma once

#include <SDL.h>

#include "game/player.h"
#include "platform/key_queue.h"

// Every input source of an SDL program behind one seam: the keyboard, the
// game controllers, the pointer and, in the page, its touch arrows. Each loop
// starts it once its display is open, hands it every SDL event it polls, asks
// it once a pass for the directions held (all sources' together, ORed) and
// closes it before the display. Each source lets go of what it holds when
// the window's focus changes, as the keys do.

// What a source is to the seam; any of its calls may be nullptr.
struct InputSource {
    // Starts what SDL needs for it, once the display is open.
    void (*start)();
    // Takes an event; what the source types (Escape, a close request) goes
    // to keys. Every source sees every event.
    void (*take_event)(const SDL_Event& event, KeyQueue& keys);
    // The directions it holds now; dot is where the player's dot is drawn.
    unsigned (*held)(ScreenPoint dot);
    // Lets go of what it opened, before SDL stops.
    void (*close)();
};

void input_start();
void input_take_event(const SDL_Event& event, KeyQueue& keys);
unsigned input_held(ScreenPoint dot);
void input_close();
