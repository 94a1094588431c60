/*
 * Checks how one SDL event turns into queued keys, from a table of events. Small helpers build the
 * events by hand, so no window or real keyboard input is needed for key and text cases. Each event
 * then goes through keyboard_take_event with an empty queue, which is drained into strings. Both
 * the strings and the returned flag are compared with the table.
 */
#include "platform/keyboard_source.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "tests/sdl_events.h"

namespace {

SDL_Event key_down(SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = scancode;
    // The modifiers decide some cases: keypad 8 is expected to type 255 and 'H' with none, but
    // nothing with KMOD_NUM.
    event.key.keysym.mod = modifiers;
    return event;
}

SDL_Event text_typed(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // SDL_strlcpy cuts text that does not fit the event's fixed array and still ends it with a
    // zero.
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    return event;
}

// Sets no field but the type, so a case that depends on a key, text or window needs another
// helper.
SDL_Event of_type(SDL_EventType type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

// The queue is new on each call, so no key carries over from one event to the next.
std::vector<std::string> typed_by(const SDL_Event& event, bool& taken) {
    KeyQueue keys{};
    taken = keyboard_take_event(event, keys);
    std::vector<std::string> typed;
    // A popped key of length 0 means the queue is empty; "ab8" gives three strings before that.
    for (KeyText key = key_queue_pop(keys); key.length > 0; key = key_queue_pop(keys)) {
        typed.emplace_back(reinterpret_cast<const char*>(key.bytes), key.length);
    }
    return typed;
}

// The code is appended at run time because a literal "\xFFD" would read D as a third hex digit.
std::string extended(char code) { return std::string("\xFF") + code; }

}  // namespace

// What each event types into the queue, as the game's keys: characters for
// text and for Escape, Enter, Backspace and Tab; 255 and a code for the keys
// without a character; a close request as a key of its own; nothing for the
// rest, which the display takes.
TEST(KeyboardSource, EachEventTypesItsKeys) {
    struct Case {
        const char* what;
        SDL_Event event;
        // Separate from typed: Shift alone is taken yet types nothing, while a released key is not
        // taken.
        bool taken;
        std::vector<std::string> typed;
    };
    const Case cases[] = {
        {"Escape", key_down(SDL_SCANCODE_ESCAPE), true, {"\x1b"}},
        {"Enter", key_down(SDL_SCANCODE_RETURN), true, {"\r"}},
        {"the keypad's Enter", key_down(SDL_SCANCODE_KP_ENTER), true, {"\r"}},
        {"Backspace", key_down(SDL_SCANCODE_BACKSPACE), true, {"\b"}},
        {"Tab", key_down(SDL_SCANCODE_TAB), true, {"\t"}},
        {"Up", key_down(SDL_SCANCODE_UP), true, {extended('H')}},
        {"Down", key_down(SDL_SCANCODE_DOWN), true, {extended('P')}},
        {"Left", key_down(SDL_SCANCODE_LEFT), true, {extended('K')}},
        {"Right", key_down(SDL_SCANCODE_RIGHT), true, {extended('M')}},
        {"Home", key_down(SDL_SCANCODE_HOME), true, {extended('G')}},
        {"Delete", key_down(SDL_SCANCODE_DELETE), true, {extended('S')}},
        {"F1", key_down(SDL_SCANCODE_F1), true, {extended(';')}},
        {"F10", key_down(SDL_SCANCODE_F10), true, {extended('D')}},
        {"F11", key_down(SDL_SCANCODE_F11), true, {extended('\x85')}},
        {"F12", key_down(SDL_SCANCODE_F12), true, {extended('\x86')}},
        {"the keypad's 8, NumLock off", key_down(SDL_SCANCODE_KP_8), true, {extended('H')}},
        {"the keypad's 5, NumLock off", key_down(SDL_SCANCODE_KP_5), true, {extended('L')}},
        {"the keypad's 8, NumLock on: its text types it", key_down(SDL_SCANCODE_KP_8, KMOD_NUM), true, {}},
        {"a letter: its text types it", key_down(SDL_SCANCODE_A), true, {}},
        {"Ctrl+A", key_down(SDL_SCANCODE_A, KMOD_LCTRL), true, {"\x01"}},
        {"Ctrl+Z", key_down(SDL_SCANCODE_Z, KMOD_RCTRL), true, {"\x1a"}},
        {"Shift alone", key_down(SDL_SCANCODE_LSHIFT), true, {}},
        {"text", text_typed("ab8"), true, {"a", "b", "8"}},
        {"text beyond the 7-bit set", text_typed("\xC3\xA9"), true, {}},
        {"a close request", window_event(SDL_WINDOWEVENT_CLOSE), true, {extended('k')}},
        {"a key released", of_type(SDL_KEYUP), false, {}},
        {"the focus lost", window_event(SDL_WINDOWEVENT_FOCUS_LOST), false, {}},
        {"the window exposed", window_event(SDL_WINDOWEVENT_EXPOSED), false, {}},
        {"a quit", of_type(SDL_QUIT), false, {}},
        {"the mouse", of_type(SDL_MOUSEMOTION), false, {}},
    };
    for (const Case& c : cases) {
        bool taken = false;
        // This call also sets taken, so it must come before the check of the flag.
        EXPECT_EQ(typed_by(c.event, taken), c.typed) << c.what;
        EXPECT_EQ(taken, c.taken) << c.what;
    }
}
