// window_request: what a desktop does to the game's window, for the window
// tests, on the X server that DISPLAY names.
//
//   window_request close WINDOW [COUNT]
//       sends COUNT (default 1) close requests: the WM_DELETE_WINDOW message
//       that a window manager sends for the close button
//   window_request focus WINDOW|none|pointer-root
//       gives the keyboard focus to WINDOW, to nobody, or back to whatever
//       window is under the pointer
//   window_request numlock on|off
//       locks or unlocks NumLock
//   window_request decoy
//       shows a small window of another program at the screen's top-left
//       corner, prints its id, and keeps it until the standard input ends
//
// WINDOW is a window id in decimal or 0x hex, as xdotool and xwininfo print it.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kUsage =
    "usage: window_request close WINDOW [COUNT]\n"
    "       window_request focus WINDOW|none|pointer-root\n"
    "       window_request numlock on|off\n"
    "       window_request decoy\n";
constexpr long kMaxCloseRequests = 10000;

int usage_error(const char* message) {
    std::fprintf(stderr, "window_request: %s\n%s", message, kUsage);
    return 2;
}

bool parse_number(const char* text, long max, unsigned long& value) {
    if (text[0] == '\0' || text[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoul(text, &end, 0);
    return errno == 0 && *end == '\0' && value <= static_cast<unsigned long>(max);
}

bool parse_window(const char* text, Window& window) {
    unsigned long value = 0;
    if (!parse_number(text, 0x7FFFFFFF, value) || value == 0) return false;
    window = static_cast<Window>(value);
    return true;
}

// A request to a window that does not exist fails on the server; the test
// must hear of it rather than pass.
bool request_failed = false;

int note_x_error(Display* display, XErrorEvent* error) {
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "window_request: the X server refused the request: %s\n", text);
    request_failed = true;
    return 0;
}

void send_close_requests(Display* display, Window window, unsigned long count) {
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
    for (unsigned long i = 0; i < count; ++i) {
        XEvent event;
        std::memset(&event, 0, sizeof event);
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(delete_window);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
    }
}

bool set_numlock(Display* display, bool on) {
    const unsigned int mask = XkbKeysymToModifiers(display, XK_Num_Lock);
    if (mask == 0) {
        std::fprintf(stderr, "window_request: the keyboard has no NumLock modifier\n");
        return false;
    }
    XkbLockModifiers(display, XkbUseCoreKbd, mask, on ? mask : 0);
    XSync(display, False);
    XkbStateRec state;
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) return false;
    if (((state.locked_mods & mask) != 0) != on) {
        std::fprintf(stderr, "window_request: NumLock did not turn %s\n", on ? "on" : "off");
        return false;
    }
    return true;
}

constexpr unsigned int kDecoySize = 16;

// Another program's window, to take the focus from the game.
void show_decoy(Display* display) {
    const Window root = DefaultRootWindow(display);
    const Window decoy = XCreateSimpleWindow(display, root, 0, 0, kDecoySize, kDecoySize, 0, 0, 0);
    XSelectInput(display, decoy, StructureNotifyMask);
    XMapWindow(display, decoy);
    XEvent event;
    do {
        XWindowEvent(display, decoy, StructureNotifyMask, &event);
    } while (event.type != MapNotify);
    std::printf("0x%lx\n", static_cast<unsigned long>(decoy));
    std::fflush(stdout);
    char buffer[256];
    while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    XDestroyWindow(display, decoy);
}

int run(Display* display, int argc, char** argv) {
    const char* command = argv[1];
    if (std::strcmp(command, "close") == 0) {
        Window window = 0;
        unsigned long count = 1;
        if (argc < 3 || argc > 4 || !parse_window(argv[2], window)) return usage_error("close needs a window id");
        if (argc == 4 && (!parse_number(argv[3], kMaxCloseRequests, count) || count == 0)) {
            return usage_error("COUNT must be a whole number from 1 to 10000");
        }
        send_close_requests(display, window, count);
    } else if (std::strcmp(command, "focus") == 0) {
        if (argc != 3) return usage_error("focus needs one target");
        Window target = None;
        if (std::strcmp(argv[2], "pointer-root") == 0) {
            target = PointerRoot;
        } else if (std::strcmp(argv[2], "none") != 0 && !parse_window(argv[2], target)) {
            return usage_error("focus takes a window id, 'none' or 'pointer-root'");
        }
        XSetInputFocus(display, target, RevertToPointerRoot, CurrentTime);
    } else if (std::strcmp(command, "numlock") == 0) {
        const bool on = argc == 3 && std::strcmp(argv[2], "on") == 0;
        if (argc != 3 || (!on && std::strcmp(argv[2], "off") != 0)) return usage_error("numlock takes 'on' or 'off'");
        if (!set_numlock(display, on)) return 1;
    } else if (std::strcmp(command, "decoy") == 0) {
        if (argc != 2) return usage_error("decoy takes no arguments");
        show_decoy(display);
    } else {
        return usage_error("unknown command");
    }
    XSync(display, False);
    return request_failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage_error("no command");
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        const char* name = std::getenv("DISPLAY");
        std::fprintf(stderr, "window_request: cannot open the X display '%s'\n", name != nullptr ? name : "");
        return 1;
    }
    XSetErrorHandler(note_x_error);
    const int status = run(display, argc, argv);
    XCloseDisplay(display);
    return status;
}
