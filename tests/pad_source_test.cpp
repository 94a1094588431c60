#include "platform/pad_source.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/sdl_events.h"
#include "tests/virtual_pad.h"

namespace {

SDL_Event device_event(Uint32 type, Sint32 which) {
    SDL_Event event{};
    event.type = type;
    event.cdevice.which = which;
    return event;
}

SDL_Event button_event(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.which = pad;
    event.cbutton.button = static_cast<Uint8>(button);
    event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

SDL_Event axis_event(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.which = pad;
    event.caxis.axis = static_cast<Uint8>(axis);
    event.caxis.value = value;
    return event;
}

// The device index SDL gives the joystick of this instance id now.
int device_of(SDL_JoystickID id) {
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
        if (SDL_JoystickGetDeviceInstanceID(device) == id) return device;
    }
    return -1;
}

// SDL's game controllers, with virtual pads to plug in; the pads' events are
// made by hand, naming the pads SDL opened.
class PadSourceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError(); }

    void TearDown() override {
        pad_source_close(pads);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // A virtual pad attached and its plugging in taken; its instance id.
    SDL_JoystickID plug_in_pad() {
        const int device = attach_virtual_pad(VirtualPadKind::game_controller);
        EXPECT_GE(device, 0) << SDL_GetError();
        take(device_event(SDL_CONTROLLERDEVICEADDED, device));
        return SDL_JoystickGetDeviceInstanceID(device);
    }

    void take(const SDL_Event& event) { pad_source_take_event(pads, event, keys); }

    void stick(SDL_JoystickID pad, int x, int y) {
        take(axis_event(pad, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x)));
        take(axis_event(pad, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y)));
    }

    int keys_typed() {
        int typed = 0;
        while (key_queue_pop(keys).length > 0) ++typed;
        return typed;
    }

    PadSource pads{};
    KeyQueue keys{};
};

}  // namespace

// The d-pad's buttons hold their directions while they are down, together as
// the arrow keys do (opposite ones too: the game's steps cancel them); no
// other button steers, and none of them types a key.
TEST_F(PadSourceTest, DpadHoldsItsDirections) {
    struct Press {
        SDL_GameControllerButton button;
        bool down;
    };
    struct Case {
        const char* what;
        std::vector<Press> presses;
        unsigned held;
    };
    const Case cases[] = {
        {"up", {{SDL_CONTROLLER_BUTTON_DPAD_UP, true}}, kHeldUp},
        {"down", {{SDL_CONTROLLER_BUTTON_DPAD_DOWN, true}}, kHeldDown},
        {"left", {{SDL_CONTROLLER_BUTTON_DPAD_LEFT, true}}, kHeldLeft},
        {"right", {{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true}}, kHeldRight},
        {"up and left",
         {{SDL_CONTROLLER_BUTTON_DPAD_UP, true}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, true}},
         kHeldUp | kHeldLeft},
        {"left and right",
         {{SDL_CONTROLLER_BUTTON_DPAD_LEFT, true}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true}},
         kHeldLeft | kHeldRight},
        {"down, let go", {{SDL_CONTROLLER_BUTTON_DPAD_DOWN, true}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, false}}, 0},
        {"up and right, up let go",
         {{SDL_CONTROLLER_BUTTON_DPAD_UP, true},
          {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true},
          {SDL_CONTROLLER_BUTTON_DPAD_UP, false}},
         kHeldRight},
        {"A, B, X, Y",
         {{SDL_CONTROLLER_BUTTON_A, true},
          {SDL_CONTROLLER_BUTTON_B, true},
          {SDL_CONTROLLER_BUTTON_X, true},
          {SDL_CONTROLLER_BUTTON_Y, true}},
         0},
        {"Start, Guide, shoulders, stick clicks",
         {{SDL_CONTROLLER_BUTTON_START, true},
          {SDL_CONTROLLER_BUTTON_GUIDE, true},
          {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true},
          {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true},
          {SDL_CONTROLLER_BUTTON_LEFTSTICK, true},
          {SDL_CONTROLLER_BUTTON_RIGHTSTICK, true}},
         0},
    };
    for (const Case& c : cases) {
        const SDL_JoystickID pad = plug_in_pad();
        for (const Press& press : c.presses) take(button_event(pad, press.button, press.down));
        EXPECT_EQ(pad_source_held(pads), c.held) << c.what;
        EXPECT_EQ(keys_typed(), 0) << c.what;
        take(device_event(SDL_CONTROLLERDEVICEREMOVED, pad));
    }
}

// The left stick holds nothing within a quarter of its travel (8192) of its
// centre, in any direction; beyond it, one of eight directions 45 degrees
// wide, centred on the axes and the diagonals, so that a direction's axis
// counts while the stick is more than 22.5 degrees away from the other axis.
// SDL's y axis points down. The right stick and the triggers do not steer.
TEST_F(PadSourceTest, LeftStickHoldsEightDirections) {
    struct Case {
        const char* what;
        int x, y;
        unsigned held;
    };
    const Case cases[] = {
        {"at rest", 0, 0, 0},
        {"on the dead zone's edge, right", 8192, 0, 0},
        {"just past it, right", 8193, 0, kHeldRight},
        {"on the edge, up", 0, -8192, 0},
        {"just past it, up", 0, -8193, kHeldUp},
        // 5793 * sqrt(2) = 8192.4: just past the edge on a diagonal, though
        // each axis alone is well within a quarter.
        {"just past it, down and left", -5793, 5793, kHeldDown | kHeldLeft},
        {"on it, up and right", 5792, -5792, 0},
        {"full right", 32767, 0, kHeldRight},
        {"full left", -32768, 0, kHeldLeft},
        {"full up", 0, -32768, kHeldUp},
        {"full down", 0, 32767, kHeldDown},
        {"down and right", 23170, 23170, kHeldDown | kHeldRight},
        {"up and left", -23170, -23170, kHeldUp | kHeldLeft},
        // tan 20 degrees = 0.364, tan 25 degrees = 0.466.
        {"20 degrees below right", 30000, 10920, kHeldRight},
        {"25 degrees below right", 30000, 13989, kHeldRight | kHeldDown},
        {"20 degrees left of up", -10920, -30000, kHeldUp},
        {"25 degrees left of up", -13989, -30000, kHeldUp | kHeldLeft},
    };
    const SDL_JoystickID pad = plug_in_pad();
    for (const Case& c : cases) {
        stick(pad, c.x, c.y);
        EXPECT_EQ(pad_source_held(pads), c.held) << c.what << " (" << c.x << ", " << c.y << ")";
    }
    stick(pad, 0, 0);
    take(axis_event(pad, SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    take(axis_event(pad, SDL_CONTROLLER_AXIS_RIGHTY, -32768));
    take(axis_event(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767));
    take(axis_event(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    EXPECT_EQ(pad_source_held(pads), 0u) << "the right stick and the triggers";
}

// Back types Escape into the keys, once per press, as the Escape key does;
// it holds no direction.
TEST_F(PadSourceTest, BackTypesEscape) {
    const SDL_JoystickID pad = plug_in_pad();
    take(button_event(pad, SDL_CONTROLLER_BUTTON_BACK, true));
    const KeyText typed = key_queue_pop(keys);
    EXPECT_TRUE(key_is_escape(typed));
    EXPECT_EQ(keys_typed(), 0);
    take(button_event(pad, SDL_CONTROLLER_BUTTON_BACK, false));
    EXPECT_EQ(keys_typed(), 0) << "letting go of Back";
    EXPECT_EQ(pad_source_held(pads), 0u);
}

// Two pads steer together, with each other as with the keyboard; a pad
// unplugged lets go of what it held at once, and what it sends after is
// ignored, as is anything from a pad never plugged in.
TEST_F(PadSourceTest, PadsTogetherAndUnplugged) {
    const SDL_JoystickID first = plug_in_pad();
    const SDL_JoystickID second = plug_in_pad();
    take(button_event(first, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));
    stick(second, 0, 30000);
    EXPECT_EQ(pad_source_held(pads), kHeldRight | kHeldDown);
    take(device_event(SDL_CONTROLLERDEVICEREMOVED, second));
    EXPECT_EQ(pad_source_held(pads), kHeldRight);
    take(button_event(second, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
    take(button_event(second + 100, SDL_CONTROLLER_BUTTON_DPAD_UP, true));
    take(button_event(second + 100, SDL_CONTROLLER_BUTTON_BACK, true));
    EXPECT_EQ(pad_source_held(pads), kHeldRight);
    EXPECT_EQ(keys_typed(), 0);
    take(device_event(SDL_CONTROLLERDEVICEREMOVED, first));
    EXPECT_EQ(pad_source_held(pads), 0u);
}

// After a change of the window's focus, lost or gained, what a pad held
// reads as released, as the keys do, until the pad lets go of it: SDL keeps
// a pad's state through the change. A direction held afresh after it counts.
TEST_F(PadSourceTest, FocusChangeReleasesUntilLetGo) {
    for (const SDL_WindowEventID change : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        const char* what = change == SDL_WINDOWEVENT_FOCUS_LOST ? "focus lost" : "focus gained";
        const SDL_JoystickID pad = plug_in_pad();
        take(button_event(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));
        stick(pad, 0, -30000);
        ASSERT_EQ(pad_source_held(pads), kHeldRight | kHeldUp) << what;
        take(window_event(change));
        EXPECT_EQ(pad_source_held(pads), 0u) << what;
        stick(pad, 2000, -31000);
        EXPECT_EQ(pad_source_held(pads), 0u) << what << ": the stick still up";
        take(button_event(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
        EXPECT_EQ(pad_source_held(pads), kHeldLeft) << what << ": left pressed afresh";
        take(button_event(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false));
        take(button_event(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));
        EXPECT_EQ(pad_source_held(pads), kHeldLeft | kHeldRight) << what << ": right let go and pressed again";
        stick(pad, 0, 0);
        stick(pad, 0, -30000);
        EXPECT_EQ(pad_source_held(pads), kHeldLeft | kHeldRight | kHeldUp) << what << ": the stick back up";
        take(device_event(SDL_CONTROLLERDEVICEREMOVED, pad));
    }
}

// A pad is opened with what SDL knows it holds, as one already held when
// plugged in or opened before; plugged in twice it is one pad; beyond
// kPadCapacity pads, the next is left alone until one is unplugged.
TEST_F(PadSourceTest, PluggingIn) {
    const int device = attach_virtual_pad(VirtualPadKind::game_controller);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    constexpr VirtualPadKind kKind = VirtualPadKind::game_controller;
    SDL_JoystickSetVirtualButton(joystick, virtual_pad_button(kKind, SDL_CONTROLLER_BUTTON_DPAD_DOWN), SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(joystick, virtual_pad_axis(kKind, SDL_CONTROLLER_AXIS_LEFTX), -32768);
    SDL_JoystickUpdate();
    take(device_event(SDL_CONTROLLERDEVICEADDED, device));
    EXPECT_EQ(pad_source_held(pads), kHeldDown | kHeldLeft) << "held when plugged in";
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    take(device_event(SDL_CONTROLLERDEVICEADDED, device));
    take(device_event(SDL_CONTROLLERDEVICEREMOVED, id));
    EXPECT_EQ(pad_source_held(pads), 0u) << "plugged in twice, unplugged once";
    SDL_JoystickClose(joystick);

    std::vector<SDL_JoystickID> plugged;
    for (int i = 0; i <= kPadCapacity; ++i) plugged.push_back(plug_in_pad());
    const SDL_JoystickID beyond = plugged.back();
    take(button_event(beyond, SDL_CONTROLLER_BUTTON_DPAD_UP, true));
    EXPECT_EQ(pad_source_held(pads), 0u) << "the pad beyond the capacity";
    for (int i = 0; i < kPadCapacity; ++i) take(button_event(plugged[i], SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
    EXPECT_EQ(pad_source_held(pads), kHeldLeft) << "the pads within it";
    take(device_event(SDL_CONTROLLERDEVICEREMOVED, plugged.front()));
    take(device_event(SDL_CONTROLLERDEVICEADDED, device_of(beyond)));
    take(button_event(beyond, SDL_CONTROLLER_BUTTON_DPAD_UP, true));
    EXPECT_EQ(pad_source_held(pads), kHeldLeft | kHeldUp) << "plugged in again once a slot was free";
}
