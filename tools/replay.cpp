// rizidi-replay: runs the game's passes headless, as fast as it can, with the
// directions of a key script held, to reproduce a run exactly and print what
// it left.

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/world.h"
#include "platform/display_headless.h"
#include "platform/main_loop.h"
#include "tools/key_script.h"

namespace {

// kUsage spells this number out as text, so the two must change together.
constexpr std::int32_t kDefaultPasses = 4000;
// The message in read_file names this limit as 64 MiB and has to follow a change here.
constexpr long kMaxScriptBytes = 64L * 1024 * 1024;

constexpr const char* kUsage =
    "usage: rizidi-replay [--passes N] [--keys FILE] [--state] [--frame FILE.ppm]\n"
    "\n"
    "Runs passes 1 to N (default 4000) of the game's loop without a window or a\n"
    "pause; from pass 4000 on every pass draws its frame. Same arguments, same bytes.\n"
    "\n"
    "  --passes N        how many passes to run, 0 to 2147483647\n"
    "  --keys FILE       the keys held: lines 'PASS KEYS', from pass PASS on the keys\n"
    "                    are KEYS, any of U, D, L, R, or '-' for none; PASS numbers\n"
    "                    start at 1 and increase; blank and '#' lines are skipped\n"
    "  --state           print the World state after pass N: 'pass N', 'player X Y',\n"
    "                    'camera X Y', 'cars COUNT', then 'car SLOT X Y DX DY COLOUR SPEED'\n"
    "                    for each car, COLOUR in 8 upper-case hex digits\n"
    "  --frame FILE.ppm  write the frame after pass N as a binary PPM (P6, 800 x 600)\n"
    "  --help            show this and exit\n"
    "\n"
    "Exit status: 0 on success, 2 on a bad option, key script or output file.\n";

// The defaults stand for options not given, a null path meaning no script or no frame file. The
// paths point into argv and are not copied.
struct Options {
    std::int32_t passes = kDefaultPasses;
    const char* keys_path = nullptr;
    const char* frame_path = nullptr;
    bool state = false;
};

// Returns the exit status so that a caller can report and leave in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "rizidi-replay: %s\n", message.c_str());
    return 2;
}

// Returns 0 when the options are good, -1 after --help, or the exit status.
int parse_options(int argc, char** argv, Options& options) {
    bool seen_passes = false, seen_keys = false, seen_frame = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool takes_value = option == "--passes" || option == "--keys" || option == "--frame";
        // Checked before the branches below, so their argv[++i] stays inside the arguments. The
        // value is taken whatever it looks like: "--keys --state" names a file called "--state".
        if (takes_value && i + 1 >= argc) return fail("option '" + option + "' needs a value (see --help)");
        // Ends the parsing at once: arguments after --help are not looked at, while a fault before
        // it has already been reported.
        if (option == "--help") {
            std::fputs(kUsage, stdout);
            return -1;
        } else if (option == "--state") {
            options.state = true;
        } else if (option == "--passes") {
            if (seen_passes) return fail("option '--passes' given twice");
            seen_passes = true;
            // The ++i has moved on to the value by the time the message is built, so argv[i] there
            // is the refused text.
            if (!parse_whole_number(argv[++i], options.passes)) {
                return fail(std::string("--passes must be a whole number from 0 to 2147483647, not '") + argv[i] + "'");
            }
        } else if (option == "--keys") {
            if (seen_keys) return fail("option '--keys' given twice");
            seen_keys = true;
            options.keys_path = argv[++i];
        } else if (option == "--frame") {
            if (seen_frame) return fail("option '--frame' given twice");
            seen_frame = true;
            options.frame_path = argv[++i];
        } else {
            return fail("unknown option '" + option + "' (see --help)");
        }
    }
    return 0;
}

bool read_file(const char* path, std::string& text, std::string& error) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        error = std::string("cannot read key script '") + path + "': " + std::strerror(errno);
        return false;
    }
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
        // Tested after each block, so at most one buffer beyond the limit is ever held in memory,
        // even when the path leads to an endless stream.
        if (static_cast<long>(text.size()) > kMaxScriptBytes) {
            std::fclose(file);
            error = std::string("key script '") + path + "' is larger than 64 MiB";
            return false;
        }
    }
    const bool failed = std::ferror(file) != 0;
    // Saved before fclose, which may change errno.
    const int read_errno = errno;
    std::fclose(file);
    if (failed) error = std::string("cannot read key script '") + path + "': " + std::strerror(read_errno);
    return !failed;
}

// Builds the text that --state prints: four header lines, then one line per car in slot order.
// Slots count from 1 and the array from 0, so a car in cars[0] with x 5, y 6, dx 1, dy 1, colour 7
// and speed 3 becomes "car 1 5 6 1 1 00000007 3".
std::string state_text(const WorldState& world, std::int32_t passes) {
    std::string text;
    // Only an estimate to spare reallocations; the string still grows if the lines turn out
    // longer.
    text.reserve(64 + static_cast<std::size_t>(world.car_count) * 48);
    char line[128];
    // Six numbers of at most 11 characters plus the words come to under 100 characters, so the
    // header fits in line; a car's line is shorter still.
    std::snprintf(line, sizeof line, "pass %d\nplayer %d %d\ncamera %d %d\ncars %d\n", passes, world.player_x,
                  world.player_y, world.camera_x, world.camera_y, world.car_count);
    text += line;
    for (std::int32_t slot = 1; slot <= world.car_count; ++slot) {
        const Car& car = world.cars[slot - 1];
        std::snprintf(line, sizeof line, "car %d %d %d %d %d %08X %d\n", slot, car.x, car.y, car.dx, car.dy,
                      static_cast<unsigned>(car.colour), car.speed);
        text += line;
    }
    return text;
}

// Writes the PPM header and then the rows from the top down, three bytes a pixel. On failure it
// returns false with error set.
bool write_frame(const char* path, const Frame& frame, std::string& error) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        error = std::string("cannot write frame '") + path + "': " + std::strerror(errno);
        return false;
    }
    std::fprintf(file, "P6\n%d %d\n255\n", kScreenWidth, kScreenHeight);
    unsigned char row[kScreenWidth * 3];
    for (int y = 0; y < kScreenHeight; ++y) {
        unsigned char* out = row;
        for (int x = 0; x < kScreenWidth; ++x) {
            // PPM wants red, green, blue: 0x00FF8040 goes out as FF, 80, 40, and the top eight
            // bits are dropped.
            const std::uint32_t pixel = frame.pixels[y][x];
            *out++ = static_cast<unsigned char>(pixel >> 16);
            *out++ = static_cast<unsigned char>(pixel >> 8);
            *out++ = static_cast<unsigned char>(pixel);
        }
        std::fwrite(row, 1, sizeof row, file);
    }
    // The stream's error flag stays set once a write has failed, so this one test covers the
    // header and the rows.
    const bool failed = std::ferror(file) != 0;
    const int write_errno = errno;
    // fclose comes first in the condition so that it runs in either case; it can fail by itself
    // while flushing the last buffered bytes, and then errno is its own.
    if (std::fclose(file) != 0 || failed) {
        error = std::string("cannot write frame '") + path + "': " + std::strerror(failed ? write_errno : errno);
        // Leaves no half-written picture behind.
        std::remove(path);
        return false;
    }
    return true;
}

MainLoop loop;

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The state and the messages are exact bytes, without a "\r" before each "\n".
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    Options options;
    const int options_status = parse_options(argc, argv, options);
    // The -1 of --help becomes exit status 0; a bad option keeps its 2.
    if (options_status != 0) return options_status < 0 ? 0 : options_status;

    // Stays empty without --keys, and the lookup then returns 0, no key held, in each pass.
    KeyScript script;
    if (options.keys_path != nullptr) {
        std::string text, error;
        if (!read_file(options.keys_path, text, error)) return fail(error);
        // The whole script is checked before the loop starts, so a faulty one ends the program
        // before a pass has run.
        if (!parse_key_script(text, script, error)) return fail(std::string(options.keys_path) + ": " + error);
    }

    if (main_loop_start(loop) != 0) return 1;
    std::size_t next_change = 0;
    unsigned keys = 0;
    for (std::int32_t pass = 1; pass <= options.passes; ++pass) {
        // Cursor and keys carry over from pass to pass. With the lines "4000 UL" and "4100 -",
        // passes 4000 to 4099 run with up and left held, and from 4100 on with none.
        keys = key_script_keys_at(script, pass, next_change, keys);
        main_loop_pass(loop, keys);
    }

    if (options.state) {
        const std::string text = state_text(loop.world, options.passes);
        // Flushed here because buffered output may meet a full disk only when it is really
        // written; the failure then still reaches the exit status.
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
            return fail(std::string("cannot write the state: ") + std::strerror(errno));
        }
    }
    if (options.frame_path != nullptr) {
        std::string error;
        if (!write_frame(options.frame_path, *loop.frame, error)) return fail(error);
    }
    display_close();
    return 0;
}
