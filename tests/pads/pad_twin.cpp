// pad_twin: the desktop game, its very loop and window, with virtual game
// controllers that SDL plugs in, moves and unplugs as a commands file says.
// The game itself reads no file or variable of its own for its tests: this
// twin is built from the same sources and runs the same loop, and acts from
// the loop's own thread, between its passes, so that each command lands on
// the pass it names.
//
//   pad_twin COMMANDS   plays, following COMMANDS
//   pad_twin --mapping  prints the mapping line that makes the unmapped
//                       joystick ("attach unmapped") a game controller
//
// COMMANDS is read as it grows, a line at a time, in its order: "PASS ACTION"
// runs just before pass PASS takes the window's events (at the next pass
// when PASS has gone by, so that a line added during the game runs at once);
// PASS 0 is before the game starts, before SDL opens its window.
//   PASS attach [unmapped]   plugs in a virtual pad, numbered from 0 on
//   PASS detach PAD          unplugs it
//   PASS press PAD BUTTON    BUTTON by SDL's game-controller name: dpup,
//   PASS release PAD BUTTON  dpdown, dpleft, dpright, back, a, start, ...
//   PASS stick PAD X Y       the left stick, -32768 to 32767, y downwards
//   PASS stop                holds the game before that pass, its last frame
//                            shown, until a line "go" follows
// PASS may be "+N" too: N passes after the coming one, when the line before
// has run.
// It prints "attached PAD", "detached PAD" and "stopped PASS" as each is
// done, "ended after pass PASS" at the end, and, after each press of a
// direction on a d-pad or an arrow key while the dot stood, "moved by pad|key
// after MS ms": the time from SDL's event (taken as SDL queues it, when it
// stamps its time) to the showing of the first frame with the dot moved.
//
// Exit status: the game's, or 2 after a bad command, with a one-line message.

#define SDL_MAIN_HANDLED
#include <SDL.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "game/world.h"
#include "platform/desktop_loop.h"
#include "tests/virtual_pad.h"

namespace {

// How often a stopped game looks for its "go".
constexpr Uint32 kStoppedPollMs = 5;

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "pad_twin: %s\n", message.c_str());
    std::exit(2);
}

struct TwinPad {
    VirtualPadKind kind;
    SDL_Joystick* joystick;  // nullptr once unplugged
};

enum class Action { attach, detach, press, release, stick, stop };

struct Command {
    int line;
    long long pass;
    Action action;
    bool unmapped;
    int pad;
    SDL_GameControllerButton button;
    int x, y;
};

// The press the next shown frame may answer.
struct Press {
    bool waiting;
    const char* by;
    Uint64 at;  // SDL's performance counter as SDL queued the event
    std::int32_t player_x, player_y;
};

struct Line {
    int number;
    std::string text;
};

struct Twin {
    const char* commands_path;
    long bytes_read;
    std::string partial;  // the start of a line still being written
    int lines_read;
    std::deque<Line> lines;  // read, not yet taken
    bool have_next;
    Command next;
    std::vector<TwinPad> pads;
    long long passes_run;
    std::int32_t player_x, player_y;  // as the last frame shown has it
    Press press;
};

Twin twin;

// Reads what has been added to the commands file since, whole lines only,
// into the lines still to take. The file is opened afresh each time: a C
// library may keep its end once reached (Windows' does).
void read_new_lines() {
    std::FILE* file = std::fopen(twin.commands_path, "rb");
    if (file == nullptr) fail(std::string("cannot read '") + twin.commands_path + "': " + std::strerror(errno));
    if (std::fseek(file, twin.bytes_read, SEEK_SET) != 0) fail(std::string("cannot read '") + twin.commands_path + "'");
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        ++twin.bytes_read;
        if (c != '\n') {
            if (c != '\r') twin.partial += static_cast<char>(c);
            continue;
        }
        twin.lines.push_back(Line{++twin.lines_read, twin.partial});
        twin.partial.clear();
    }
    std::fclose(file);
}

std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(" \t", at)) != std::string::npos) {
        const std::size_t end = line.find_first_of(" \t", at);
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

long long number_of(const std::string& word, long long lowest, long long highest, const std::string& where) {
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || errno != 0 || value < lowest || value > highest) {
        fail(where + ": '" + word + "' is not a number from " + std::to_string(lowest) + " to " +
             std::to_string(highest));
    }
    return value;
}

bool is_go(const Line& line) { return words_of(line.text) == std::vector<std::string>{"go"}; }

Command parse_command(const Line& numbered, long long coming_pass) {
    const std::string& line = numbered.text;
    const std::string where = "line " + std::to_string(numbered.number);
    const std::vector<std::string> words = words_of(line);
    if (words.size() < 2) fail(where + ": expected 'PASS ACTION ...', got '" + line + "'");
    Command command{};
    command.line = numbered.number;
    const bool relative = words[0][0] == '+';
    command.pass = number_of(relative ? words[0].substr(1) : words[0], 0, 2147483647, where);
    if (relative) command.pass += coming_pass;
    const std::string& action = words[1];
    const std::size_t count = words.size();
    auto pad_at = [&](std::size_t i) { return static_cast<int>(number_of(words[i], 0, 1000, where)); };
    if (action == "attach" && (count == 2 || (count == 3 && words[2] == "unmapped"))) {
        command.action = Action::attach;
        command.unmapped = count == 3;
    } else if (action == "detach" && count == 3) {
        command.action = Action::detach;
        command.pad = pad_at(2);
    } else if ((action == "press" || action == "release") && count == 4) {
        command.action = action == "press" ? Action::press : Action::release;
        command.pad = pad_at(2);
        command.button = SDL_GameControllerGetButtonFromString(words[3].c_str());
        if (command.button == SDL_CONTROLLER_BUTTON_INVALID) fail(where + ": no button is called '" + words[3] + "'");
    } else if (action == "stick" && count == 5) {
        command.action = Action::stick;
        command.pad = pad_at(2);
        command.x = static_cast<int>(number_of(words[3], -32768, 32767, where));
        command.y = static_cast<int>(number_of(words[4], -32768, 32767, where));
    } else if (action == "stop" && count == 2 && command.pass > 0) {
        command.action = Action::stop;
    } else {
        fail(where + ": cannot do '" + line + "'");
    }
    return command;
}

TwinPad& pad_of(const Command& command) {
    const std::string where = "line " + std::to_string(command.line);
    if (command.pad >= static_cast<int>(twin.pads.size())) fail(where + ": no pad " + std::to_string(command.pad));
    TwinPad& pad = twin.pads[command.pad];
    if (pad.joystick == nullptr) fail(where + ": pad " + std::to_string(command.pad) + " was unplugged");
    return pad;
}

int device_of(SDL_Joystick* joystick) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
        if (SDL_JoystickGetDeviceInstanceID(device) == id) return device;
    }
    return -1;
}

void set_button(const Command& command, Uint8 state) {
    TwinPad& pad = pad_of(command);
    const int button = virtual_pad_button(pad.kind, command.button);
    if (button < 0 || SDL_JoystickSetVirtualButton(pad.joystick, button, state) != 0) {
        fail("line " + std::to_string(command.line) + ": pad " + std::to_string(command.pad) + " has no button " +
             SDL_GameControllerGetStringForButton(command.button));
    }
}

void set_stick(const Command& command) {
    TwinPad& pad = pad_of(command);
    SDL_JoystickSetVirtualAxis(pad.joystick, virtual_pad_axis(pad.kind, SDL_CONTROLLER_AXIS_LEFTX),
                               static_cast<Sint16>(command.x));
    SDL_JoystickSetVirtualAxis(pad.joystick, virtual_pad_axis(pad.kind, SDL_CONTROLLER_AXIS_LEFTY),
                               static_cast<Sint16>(command.y));
}

// Holds the game where it is, its last frame shown, until a line "go"
// follows the stop; the lines before it wait their turn. SDL goes on taking
// in the window's events, which wait for the pass after the stop, so that
// the window goes on being a window (under Wine it shows the last frame only
// then).
void stop_until_go(const Command& command) {
    std::printf("stopped %s\n", std::to_string(command.pass).c_str());
    std::fflush(stdout);
    for (;;) {
        for (auto line = twin.lines.begin(); line != twin.lines.end(); ++line) {
            if (is_go(*line)) {
                twin.lines.erase(line);
                return;
            }
        }
        SDL_Delay(kStoppedPollMs);
        SDL_PumpEvents();
        read_new_lines();
    }
}

void run(const Command& command) {
    switch (command.action) {
        case Action::attach: {
            const VirtualPadKind kind =
                command.unmapped ? VirtualPadKind::unmapped_joystick : VirtualPadKind::game_controller;
            const int device = attach_virtual_pad(kind);
            SDL_Joystick* joystick = device < 0 ? nullptr : SDL_JoystickOpen(device);
            if (joystick == nullptr) fail(std::string("cannot attach a virtual pad: ") + SDL_GetError());
            twin.pads.push_back(TwinPad{kind, joystick});
            std::printf("attached %s\n", std::to_string(twin.pads.size() - 1).c_str());
            break;
        }
        case Action::detach: {
            TwinPad& pad = pad_of(command);
            const int device = device_of(pad.joystick);
            SDL_JoystickClose(pad.joystick);
            pad.joystick = nullptr;
            if (device < 0 || SDL_JoystickDetachVirtual(device) != 0) {
                fail(std::string("cannot detach: ") + SDL_GetError());
            }
            std::printf("detached %d\n", command.pad);
            break;
        }
        case Action::press: set_button(command, SDL_PRESSED); break;
        case Action::release: set_button(command, SDL_RELEASED); break;
        case Action::stick: set_stick(command); break;
        case Action::stop: stop_until_go(command); break;
    }
    std::fflush(stdout);
}

// Runs, in the file's order, every command due by the pass about to come.
void run_due(long long coming_pass) {
    read_new_lines();
    for (;;) {
        if (!twin.have_next) {
            if (twin.lines.empty()) return;
            const Line line = twin.lines.front();
            twin.lines.pop_front();
            const std::vector<std::string> words = words_of(line.text);
            if (words.empty() || words[0][0] == '#') continue;
            if (is_go(line)) fail("line " + std::to_string(line.number) + ": 'go' without a stop before it");
            twin.next = parse_command(line, coming_pass);
            twin.have_next = true;
        }
        if (twin.next.pass > coming_pass) return;
        twin.have_next = false;
        run(twin.next);
    }
}

bool is_arrow(SDL_Scancode scancode) {
    return scancode == SDL_SCANCODE_UP || scancode == SDL_SCANCODE_DOWN || scancode == SDL_SCANCODE_LEFT ||
           scancode == SDL_SCANCODE_RIGHT;
}

bool is_dpad(Uint8 button) {
    return button == SDL_CONTROLLER_BUTTON_DPAD_UP || button == SDL_CONTROLLER_BUTTON_DPAD_DOWN ||
           button == SDL_CONTROLLER_BUTTON_DPAD_LEFT || button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
}

// Sees every event as SDL queues it, on the loop's thread, while the loop
// takes the window's events.
int SDLCALL watch_event(void* /*unused*/, SDL_Event* event) {
    const char* by = nullptr;
    if (event->type == SDL_CONTROLLERBUTTONDOWN && is_dpad(event->cbutton.button)) by = "pad";
    if (event->type == SDL_KEYDOWN && event->key.repeat == 0 && is_arrow(event->key.keysym.scancode)) by = "key";
    if (by != nullptr && !twin.press.waiting) {
        twin.press = Press{true, by, SDL_GetPerformanceCounter(), twin.player_x, twin.player_y};
    }
    return 1;
}

void after_pass(const MainLoop& loop, AfterPass after) {
    ++twin.passes_run;
    const WorldState& world = loop.world;
    if (after == AfterPass::show_frame && twin.press.waiting &&
        (world.player_x != twin.press.player_x || world.player_y != twin.press.player_y)) {
        const double ms = 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - twin.press.at) /
                          static_cast<double>(SDL_GetPerformanceFrequency());
        std::printf("moved by %s after %.2f ms\n", twin.press.by, ms);
        std::fflush(stdout);
        twin.press.waiting = false;
    }
    twin.player_x = world.player_x;
    twin.player_y = world.player_y;
    run_due(twin.passes_run + 1);
}

int print_mapping() {
    if (SDL_Init(SDL_INIT_JOYSTICK) != 0) fail(std::string("cannot start SDL's joysticks: ") + SDL_GetError());
    const int device = attach_virtual_pad(VirtualPadKind::unmapped_joystick);
    if (device < 0) fail(std::string("cannot attach a virtual joystick: ") + SDL_GetError());
    std::printf("%s\n", unmapped_joystick_mapping(SDL_JoystickGetDeviceGUID(device)).c_str());
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Its lines end as on Linux, for the tests that read them.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    SDL_SetMainReady();
    if (argc == 2 && std::strcmp(argv[1], "--mapping") == 0) return print_mapping();
    if (argc != 2 || argv[1][0] == '-') fail("usage: pad_twin COMMANDS | pad_twin --mapping");
    twin.commands_path = argv[1];
    // The pads of pass 0 are plugged in before the game starts SDL's game
    // controllers, as pads already there when it starts; SDL's joysticks
    // start first for them, with the game's own hint.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) fail(std::string("cannot start SDL's joysticks: ") + SDL_GetError());
    SDL_AddEventWatch(watch_event, nullptr);
    twin.player_x = kStartX;
    twin.player_y = kStartY;
    run_due(0);
    const int status = desktop_loop_run(after_pass);
    std::printf("ended after pass %s\n", std::to_string(twin.passes_run).c_str());
    return status;
}
