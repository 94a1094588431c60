#include "platform/wayland_seat.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#ifdef SDL_VIDEO_DRIVER_WAYLAND
#include <wayland-client-core.h>

namespace {

// The client library is loaded rather than linked: it is the one SDL uses,
// and a build whose SDL has no Wayland driver needs none.
constexpr const char* kWaylandClientName = "libwayland-client.so.0";
constexpr std::uint32_t kGetRegistryOpcode = 1;  // wl_display.get_registry

struct WaylandClient {
    wl_display* (*connect)(const char* name);
    void (*disconnect)(wl_display* display);
    int (*roundtrip)(wl_display* display);
    wl_proxy* (*marshal_constructor)(wl_proxy* proxy, std::uint32_t opcode, const wl_interface* interface, ...);
    int (*add_listener)(wl_proxy* proxy, void (**implementation)(void), void* data);
    void (*destroy)(wl_proxy* proxy);
    const wl_interface* registry_interface;
};

// wl_registry_listener's two events, laid out as libwayland calls them.
struct RegistryListener {
    void (*global)(void* data, wl_proxy* registry, std::uint32_t name, const char* interface, std::uint32_t version);
    void (*global_remove)(void* data, wl_proxy* registry, std::uint32_t name);
};

void on_global(void* data, wl_proxy*, std::uint32_t, const char* interface, std::uint32_t) {
    if (std::strcmp(interface, "wl_seat") == 0) *static_cast<bool*>(data) = true;
}
void on_global_remove(void*, wl_proxy*, std::uint32_t) {}

bool load(void* library, WaylandClient& client) {
    client.connect = reinterpret_cast<decltype(client.connect)>(SDL_LoadFunction(library, "wl_display_connect"));
    client.disconnect =
        reinterpret_cast<decltype(client.disconnect)>(SDL_LoadFunction(library, "wl_display_disconnect"));
    client.roundtrip = reinterpret_cast<decltype(client.roundtrip)>(SDL_LoadFunction(library, "wl_display_roundtrip"));
    client.marshal_constructor = reinterpret_cast<decltype(client.marshal_constructor)>(
        SDL_LoadFunction(library, "wl_proxy_marshal_constructor"));
    client.add_listener =
        reinterpret_cast<decltype(client.add_listener)>(SDL_LoadFunction(library, "wl_proxy_add_listener"));
    client.destroy = reinterpret_cast<decltype(client.destroy)>(SDL_LoadFunction(library, "wl_proxy_destroy"));
    client.registry_interface = static_cast<const wl_interface*>(SDL_LoadFunction(library, "wl_registry_interface"));
    return client.connect != nullptr && client.disconnect != nullptr && client.roundtrip != nullptr &&
           client.marshal_constructor != nullptr && client.add_listener != nullptr && client.destroy != nullptr &&
           client.registry_interface != nullptr;
}

bool is_set(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// Whether SDL would start its Wayland driver: named first in
// SDL_VIDEODRIVER, or, with none named, where no X server is (SDL takes X11
// wherever DISPLAY is set).
bool sdl_would_take_wayland() {
    const char* named = SDL_getenv("SDL_VIDEODRIVER");
    if (named != nullptr && named[0] != '\0') return std::strncmp(named, "wayland", std::strlen("wayland")) == 0;
    return !is_set("DISPLAY");
}

// Whether the compositor lists a seat among its globals; true where there is
// no compositor to ask (SDL then finds no display, as without one).
bool compositor_offers_seat() {
    // libwayland itself complains on the standard error stream of a display
    // it cannot name: with no runtime folder there is none to reach.
    const char* name = SDL_getenv("WAYLAND_DISPLAY");
    if (!is_set("XDG_RUNTIME_DIR") && (name == nullptr || name[0] != '/')) return true;
    void* library = SDL_LoadObject(kWaylandClientName);
    if (library == nullptr) return true;
    WaylandClient client{};
    bool seat = true;
    wl_display* display = load(library, client) ? client.connect(nullptr) : nullptr;
    if (display != nullptr) {
        seat = false;
        wl_proxy* registry = client.marshal_constructor(reinterpret_cast<wl_proxy*>(display), kGetRegistryOpcode,
                                                        client.registry_interface, nullptr);
        static const RegistryListener listener{on_global, on_global_remove};
        if (registry == nullptr ||
            client.add_listener(registry, reinterpret_cast<void (**)(void)>(const_cast<RegistryListener*>(&listener)),
                                &seat) != 0 ||
            client.roundtrip(display) < 0) {
            seat = true;
        }
        if (registry != nullptr) client.destroy(registry);
        client.disconnect(display);
    }
    SDL_UnloadObject(library);
    return seat;
}

}  // namespace

bool wayland_seat_choose_driver() {
    if (!sdl_would_take_wayland() || compositor_offers_seat()) return true;
    if (!is_set("DISPLAY")) return false;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    std::fputs(kWaylandNoSeatLine, stderr);
    return true;
}
#else
bool wayland_seat_choose_driver() { return true; }
#endif
