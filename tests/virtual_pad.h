#pragma once

#include <SDL.h>

#include <string>

// SDL's virtual joysticks as the tests plug them in, with SDL's joystick
// subsystem started: a pad SDL knows as a game controller, its buttons and
// axes in the order of SDL's game-controller names, or a plain joystick that
// SDL has no mapping for, which is a game controller only with the mapping
// that unmapped_joystick_mapping gives.
enum class VirtualPadKind { game_controller, unmapped_joystick };

// The new pad's device index; -1 when SDL cannot make it (SDL_GetError says
// why).
int attach_virtual_pad(VirtualPadKind kind);

// The pad's own button or axis that SDL's game-controller button or axis is
// on; -1 when it has none.
int virtual_pad_button(VirtualPadKind kind, SDL_GameControllerButton button);
int virtual_pad_axis(VirtualPadKind kind, SDL_GameControllerAxis axis);

// The mapping line, for SDL_GAMECONTROLLERCONFIG or a file of mappings, that
// makes an unmapped joystick of this GUID a game controller on the platform
// SDL runs on.
std::string unmapped_joystick_mapping(SDL_JoystickGUID guid);
