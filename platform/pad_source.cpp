#include "platform/pad_source.h"

#include <cstdint>
#include <cstdlib>

#include "platform/input_seam.h"

namespace {

struct DpadButton {
    Uint8 button;
    unsigned direction;
};

constexpr DpadButton kDpadButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, kHeldUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kHeldDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kHeldLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kHeldRight},
};

// A stick within a quarter of its travel of the centre holds nothing, so that
// one at rest, or barely touched, does not walk.
constexpr std::int64_t kStickDeadZone = 32768 / 4;
// Beyond it the stick holds one of eight directions, each 45 degrees wide: it
// holds an axis's direction while it points more than 22.5 degrees away from
// the other axis. tan 22.5 degrees = sqrt(2) - 1, close to 408 / 985.
constexpr std::int64_t kTan22_5Numerator = 408;
constexpr std::int64_t kTan22_5Denominator = 985;

unsigned stick_directions(int x, int y) {
    const std::int64_t across = std::abs(x), down = std::abs(y);
    if (across * across + down * down <= kStickDeadZone * kStickDeadZone) return 0;
    unsigned held = 0;
    if (across * kTan22_5Denominator > down * kTan22_5Numerator) held |= x < 0 ? kHeldLeft : kHeldRight;
    if (down * kTan22_5Denominator > across * kTan22_5Numerator) held |= y < 0 ? kHeldUp : kHeldDown;
    return held;
}

unsigned dpad_direction(Uint8 button) {
    for (const DpadButton& dpad : kDpadButtons) {
        if (dpad.button == button) return dpad.direction;
    }
    return 0;
}

// An axis whose events say it rests is read as SDL holds it now: SDL takes
// the first reading of an axis for where it rests and sends no event for it,
// and a browser's pad reports an axis only when it moves, so that the stick's
// first push from rest would otherwise go unheard.
unsigned pad_directions(const Pad& pad) {
    const auto axis = [&pad](int heard, SDL_GameControllerAxis which) {
        return heard != 0 || pad.controller == nullptr ? heard : SDL_GameControllerGetAxis(pad.controller, which);
    };
    return pad.dpad |
           stick_directions(axis(pad.stick_x, SDL_CONTROLLER_AXIS_LEFTX), axis(pad.stick_y, SDL_CONTROLLER_AXIS_LEFTY));
}

// A direction held across a change of focus stays released until the pad
// lets go of it; one held afresh after that counts.
void forget_let_go(Pad& pad) { pad.held_across_focus &= pad_directions(pad); }

Pad* pad_of(PadSource& pads, SDL_JoystickID id) {
    for (Pad& pad : pads.pads) {
        if (pad.controller != nullptr && pad.id == id) return &pad;
    }
    return nullptr;
}

// Opens the pad SDL numbers device_index in a free slot, unless it is open
// already, with what SDL knows of its d-pad and stick: a pad that some other
// part of the program opened first sends no event for what it held then.
void plug_in(PadSource& pads, int device_index) {
    if (pad_of(pads, SDL_JoystickGetDeviceInstanceID(device_index)) != nullptr) return;
    for (Pad& pad : pads.pads) {
        if (pad.controller != nullptr) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(device_index);
        if (controller == nullptr) return;
        pad = Pad{};
        pad.controller = controller;
        pad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        for (const DpadButton& dpad : kDpadButtons) {
            if (SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(dpad.button)) != 0) {
                pad.dpad |= dpad.direction;
            }
        }
        pad.stick_x = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
        pad.stick_y = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
        return;
    }
}

void unplug(Pad& pad) {
    SDL_GameControllerClose(pad.controller);
    pad = Pad{};
}

void take_button(PadSource& pads, const SDL_ControllerButtonEvent& event, KeyQueue& keys) {
    Pad* pad = pad_of(pads, event.which);
    if (pad == nullptr) return;
    const bool down = event.state == SDL_PRESSED;
    if (event.button == SDL_CONTROLLER_BUTTON_BACK) {
        if (down) key_queue_push(keys, key_character(kKeyEscape));
        return;
    }
    const unsigned direction = dpad_direction(event.button);
    pad->dpad = down ? pad->dpad | direction : pad->dpad & ~direction;
    forget_let_go(*pad);
}

void take_axis(PadSource& pads, const SDL_ControllerAxisEvent& event) {
    Pad* pad = pad_of(pads, event.which);
    if (pad == nullptr) return;
    if (event.axis == SDL_CONTROLLER_AXIS_LEFTX) pad->stick_x = event.value;
    if (event.axis == SDL_CONTROLLER_AXIS_LEFTY) pad->stick_y = event.value;
    forget_let_go(*pad);
}

}  // namespace

void pad_source_take_event(PadSource& pads, const SDL_Event& event, KeyQueue& keys) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: plug_in(pads, event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            Pad* pad = pad_of(pads, event.cdevice.which);
            if (pad != nullptr) unplug(*pad);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: take_button(pads, event.cbutton, keys); break;
        case SDL_CONTROLLERAXISMOTION: take_axis(pads, event.caxis); break;
        case SDL_WINDOWEVENT:
            // SDL keeps a pad's buttons and stick as they were when the focus
            // left, and takes no new press while it is away.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                for (Pad& pad : pads.pads) pad.held_across_focus = pad_directions(pad);
            }
            break;
        default: break;
    }
}

unsigned pad_source_held(const PadSource& pads) {
    unsigned held = 0;
    for (const Pad& pad : pads.pads) {
        if (pad.controller != nullptr) held |= pad_directions(pad) & ~pad.held_across_focus;
    }
    return held;
}

void pad_source_close(PadSource& pads) {
    for (Pad& pad : pads.pads) {
        if (pad.controller != nullptr) unplug(pad);
    }
}

namespace {

PadSource pads;

// Without game controllers the keyboard still plays.
void pads_start() { SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER); }

void pads_take_event(const SDL_Event& event, KeyQueue& keys) { pad_source_take_event(pads, event, keys); }

unsigned pads_held(ScreenPoint /*dot*/) { return pad_source_held(pads); }

void pads_close() { pad_source_close(pads); }

}  // namespace

extern const InputSource kPadInput = {pads_start, pads_take_event, pads_held, pads_close};
