#pragma once

#include <SDL.h>

#include "platform/key_queue.h"

// The keyboard as the game sees it, made from SDL's key, text and focus
// events: which PC scan codes are held, and which keys are typed. Both SDL
// displays feed it their events in the order SDL gives them.

constexpr int kPcScanCodes = 128;

struct SdlKeyboard {
    bool held[SDL_NUM_SCANCODES];  // by SDL's scan code
};

// Takes a key press, release, typed text or change of focus, and queues what
// was typed through queue_key; false for any other event, which it leaves.
bool sdl_keyboard_take_event(SdlKeyboard& keyboard, const SDL_Event& event, void (*queue_key)(KeyText));

// Every key reads as released until it is pressed again.
void sdl_keyboard_release_all(SdlKeyboard& keyboard);

// Whether each PC scan code is held: while any key that has it is held.
void sdl_keyboard_pc_keys_down(const SdlKeyboard& keyboard, bool (&down)[kPcScanCodes]);
