// kwin_keys: types into KWin through its fake-input protocol
// (org_kde_kwin_fake_input), on the Wayland display that WAYLAND_DISPLAY
// names. Reads one command a line from its standard input:
//
//     press CODE | release CODE | tap CODE...   (Linux evdev key codes)
//
// and answers each with "ok" on its standard output once KWin has taken it
// (a round trip after the requests); "ready" first, once bound.
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "fake-input-client-protocol.h"

namespace {

constexpr std::uint32_t kKeyReleased = 0;
constexpr std::uint32_t kKeyPressed = 1;
constexpr std::uint32_t kFakeInputVersion = 4;  // the first with keyboard_key

org_kde_kwin_fake_input* fake_input = nullptr;

void on_global(void* /*data*/, wl_registry* registry, std::uint32_t name, const char* interface,
               std::uint32_t version) {
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= kFakeInputVersion) {
        fake_input = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, kFakeInputVersion));
    }
}

void on_global_remove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

const wl_registry_listener registry_listener = {on_global, on_global_remove};

}  // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "kwin_keys: cannot connect to the Wayland display\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, nullptr);
    wl_display_roundtrip(display);
    if (fake_input == nullptr) {
        std::fprintf(stderr, "kwin_keys: the compositor offers no org_kde_kwin_fake_input of version 4\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake_input, "rizidi tests", "types the game's keys");
    if (wl_display_roundtrip(display) < 0) return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, stdin) != nullptr) {
        std::istringstream words(buffer);
        std::string command;
        if (!(words >> command)) continue;
        std::vector<std::uint32_t> codes;
        for (std::string code; words >> code;)
            codes.push_back(static_cast<std::uint32_t>(std::stoul(code, nullptr, 0)));
        if (codes.empty()) {
            std::fprintf(stderr, "kwin_keys: '%s' names no key\n", command.c_str());
            return 2;
        }
        if (command == "press") {
            org_kde_kwin_fake_input_keyboard_key(fake_input, codes[0], kKeyPressed);
        } else if (command == "release") {
            org_kde_kwin_fake_input_keyboard_key(fake_input, codes[0], kKeyReleased);
        } else if (command == "tap") {
            for (const std::uint32_t code : codes) org_kde_kwin_fake_input_keyboard_key(fake_input, code, kKeyPressed);
            for (auto code = codes.rbegin(); code != codes.rend(); ++code)
                org_kde_kwin_fake_input_keyboard_key(fake_input, *code, kKeyReleased);
        } else {
            std::fprintf(stderr, "kwin_keys: unknown command '%s'\n", command.c_str());
            return 2;
        }
        if (wl_display_roundtrip(display) < 0) {
            std::fprintf(stderr, "kwin_keys: the compositor went away\n");
            return 1;
        }
        std::printf("ok\n");
        std::fflush(stdout);
    }
    wl_display_disconnect(display);
    return 0;
}
