// rizidi-replay: runs the game's passes headless, as fast as it can, with the
// directions of a key script held, to reproduce a run exactly and print what
// it left.

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "game/world.h"
#include "platform/display_headless.h"
#include "platform/main_loop.h"
#include "tools/key_script.h"
#include "tools/output_file.h"
#include "tools/quoted.h"

namespace {

constexpr std::int32_t kDefaultPasses = 4000;
constexpr std::size_t kMaxScriptBytes = 64 * 1024 * 1024;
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
        if (takes_value && i + 1 >= argc) return fail("option " + quoted_text(option) + " needs a value (see --help)");
        if (option == "--help") {
            if (std::fputs(kUsage, stdout) < 0 || std::fflush(stdout) != 0) {
                return fail(std::string("cannot write the help: ") + std::strerror(errno));
            }
            return -1;
        } else if (option == "--state") {
            options.state = true;
        } else if (option == "--passes") {
            if (seen_passes) return fail("option '--passes' given twice");
            seen_passes = true;
            if (!parse_whole_number(argv[++i], options.passes)) {
                return fail("--passes must be a whole number from 0 to 2147483647, not " + quoted_text(argv[i]));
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
            return fail("unknown option " + quoted_text(option) + " (see --help)");
        }
    }
    return 0;
}

// Reads the whole key script, refusing one past kMaxScriptBytes before it
// reads it, or for a stream as soon as it gets that far, so that an endless
// one (/dev/zero) ends too. Its memory is the text's own: reserved at once
// for a file of known size, and grown no further than the limit for a stream.
bool read_file(const char* path, std::string& text, std::string& error) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        error = "cannot read key script " + quoted_text(path) + ": " + std::strerror(errno);
        return false;
    }
    struct stat status;
    if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        if (static_cast<std::uint64_t>(status.st_size) > kMaxScriptBytes) {
            std::fclose(file);
            error = "key script " + quoted_text(path) + " is larger than 64 MiB";
            return false;
        }
        text.reserve(static_cast<std::size_t>(status.st_size));
    }
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (text.size() + got > kMaxScriptBytes) {
            std::fclose(file);
            error = "key script " + quoted_text(path) + " is larger than 64 MiB";
            return false;
        }
        if (text.size() + got > text.capacity()) {
            text.reserve(std::min(std::max(2 * text.capacity(), text.size() + got), kMaxScriptBytes));
        }
        text.append(buffer, got);
    }
    const bool failed = std::ferror(file) != 0;
    const int read_errno = errno;
    std::fclose(file);
    if (failed) error = "cannot read key script " + quoted_text(path) + ": " + std::strerror(read_errno);
    return !failed;
}

// Reads and parses the key script; one that does not fit in memory is
// refused like a bad one.
bool load_key_script(const char* path, KeyScript& script, std::string& error) {
    try {
        std::string text;
        if (!read_file(path, text, error)) return false;
        if (!parse_key_script(text, script, error)) {
            error = escaped_text(path) + ": " + error;
            return false;
        }
        return true;
    } catch (const std::bad_alloc&) {
        script.changes = {};
        error = "key script " + quoted_text(path) + " does not fit in memory";
        return false;
    }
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

// The frame as a binary PPM: P6, 800 x 600, 8 bits a channel.
std::string frame_ppm(const Frame& frame) {
    char header[32];
    const int header_size = std::snprintf(header, sizeof header, "P6\n%d %d\n255\n", kScreenWidth, kScreenHeight);
    std::string ppm(header, static_cast<std::size_t>(header_size));
    ppm.reserve(ppm.size() + static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 3);
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const std::uint32_t pixel = frame.pixels[y][x];
            ppm += static_cast<char>(pixel >> 16);
            ppm += static_cast<char>(pixel >> 8);
            ppm += static_cast<char>(pixel);
        }
    }
    return ppm;
}

MainLoop loop;

int run(int argc, char** argv) {
#ifndef _WIN32
    // A write past the file size limit or into a closed pipe fails with its
    // error, reported, rather than ending the process half way.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
#endif
    Options options;
    const int options_status = parse_options(argc, argv, options);
    if (options_status != 0) return options_status < 0 ? 0 : options_status;

    KeyScript script;
    std::string error;
    if (options.keys_path != nullptr && !load_key_script(options.keys_path, script, error)) return fail(error);

    // Every output is checked before the first pass, and the state reaches
    // the standard output only once the frame is written.
    if (options.state && !standard_output_writable("the state", error)) return fail(error);
    OutputFile frame;
    if (options.frame_path != nullptr && !output_open(frame, "frame", options.frame_path, error)) return fail(error);

    if (main_loop_start(loop) != 0) {
        output_abandon(frame);
        return 1;
    }
    std::size_t next_change = 0;
    unsigned keys = 0;
    for (std::int32_t pass = 1; pass <= options.passes; ++pass) {
        keys = key_script_keys_at(script, pass, next_change, keys);
        main_loop_pass(loop, keys);
    }

    if (options.frame_path != nullptr) {
        const std::string ppm = frame_ppm(*loop.frame);
        if (!output_write(frame, ppm.data(), ppm.size(), error)) return fail(error);
    }
    if (options.state) {
        const std::string text = state_text(loop.world, options.passes);
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
            const int write_errno = errno;
            output_abandon(frame);
            return fail(std::string("cannot write the state: ") + std::strerror(write_errno));
        }
    }
    if (options.frame_path != nullptr && !output_finish(frame, error)) return fail(error);
    display_close();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The state and the messages are exact bytes, without a "\r" before each "\n".
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    }
}
