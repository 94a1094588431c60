#include "tests/virtual_pad.h"

namespace {

constexpr const char* kUnmappedName = "rizidi test joystick";
// pid.codes' vendor and its product for tests, which no database maps. SDL
// 2.26 matches a mapping to a virtual joystick by these only: one without
// them gets a GUID made from its name, which no mapping matches.
constexpr Uint16 kUnmappedVendor = 0x1209;
constexpr Uint16 kUnmappedProduct = 0x0001;

// The unmapped joystick's buttons and axes, by the game-controller names its
// mapping gives them: b0, b1, ... and a0, a1 in this order.
constexpr SDL_GameControllerButton kUnmappedButtons[] = {
    SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_DPAD_UP,    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_A,
};
constexpr SDL_GameControllerAxis kUnmappedAxes[] = {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY};

template <typename Name, int count>
int index_of(const Name (&names)[count], Name name) {
    for (int i = 0; i < count; ++i) {
        if (names[i] == name) return i;
    }
    return -1;
}

}  // namespace

int attach_virtual_pad(VirtualPadKind kind) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    if (kind == VirtualPadKind::game_controller) {
        // Every button and axis: SDL maps them in the order of its names.
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    } else {
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.nbuttons = sizeof kUnmappedButtons / sizeof kUnmappedButtons[0];
        desc.naxes = sizeof kUnmappedAxes / sizeof kUnmappedAxes[0];
        desc.name = kUnmappedName;
        desc.vendor_id = kUnmappedVendor;
        desc.product_id = kUnmappedProduct;
    }
    return SDL_JoystickAttachVirtualEx(&desc);
}

int virtual_pad_button(VirtualPadKind kind, SDL_GameControllerButton button) {
    if (kind == VirtualPadKind::game_controller) return button;
    return index_of(kUnmappedButtons, button);
}

int virtual_pad_axis(VirtualPadKind kind, SDL_GameControllerAxis axis) {
    if (kind == VirtualPadKind::game_controller) return axis;
    return index_of(kUnmappedAxes, axis);
}

std::string unmapped_joystick_mapping(SDL_JoystickGUID guid) {
    char guid_text[33];
    SDL_JoystickGetGUIDString(guid, guid_text, sizeof guid_text);
    std::string mapping = std::string(guid_text) + "," + kUnmappedName;
    int index = 0;
    for (const SDL_GameControllerButton button : kUnmappedButtons) {
        mapping += std::string(",") + SDL_GameControllerGetStringForButton(button) + ":b" + std::to_string(index++);
    }
    index = 0;
    for (const SDL_GameControllerAxis axis : kUnmappedAxes) {
        mapping += std::string(",") + SDL_GameControllerGetStringForAxis(axis) + ":a" + std::to_string(index++);
    }
    return mapping + ",platform:" + SDL_GetPlatform() + ",";
}
