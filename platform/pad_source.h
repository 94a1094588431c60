#pragma once

#include <SDL.h>

#include "platform/key_queue.h"

// Game controllers as an input source beside the keyboard, for every SDL
// loop: SDL's game-controller events in, the directions the pads hold out.
// The d-pad and the left stick hold the four directions as the arrow keys
// do; Back types Escape into the keys typed. Pads come and go at any time:
// one plugged in is opened, one unplugged lets go of its directions at once.
// The input seam (input_seam.h) keeps one PadSource, starts SDL's
// game-controller subsystem for it, and hands it every event.

// Pads open at once; one plugged in beyond them is left alone.
constexpr int kPadCapacity = 8;

struct Pad {
    SDL_GameController* controller;  // nullptr while the slot is free
    SDL_JoystickID id;               // SDL's instance id, which its events name
    unsigned dpad;                   // the kHeld bits of the d-pad's buttons down
    int stick_x, stick_y;            // the left stick, -32768 to 32767, y downwards
    // Directions held when the window's focus last changed: they read as
    // released until the pad lets go of them, as keys do.
    unsigned held_across_focus;
};

struct PadSource {
    Pad pads[kPadCapacity];
};

// Takes a pad plugged in or unplugged, a button, a move of the left stick, or
// a change of the window's focus; every other event is left alone. Back
// pressed types Escape into keys.
void pad_source_take_event(PadSource& pads, const SDL_Event& event, KeyQueue& keys);

// The directions the pads hold now, all pads together.
unsigned pad_source_held(const PadSource& pads);

// Closes every pad still open, before SDL stops.
void pad_source_close(PadSource& pads);
