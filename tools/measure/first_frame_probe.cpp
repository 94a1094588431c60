// first_frame_probe: starts a program and reports how long it took until its
// 800 x 600 window showed a frame that is not all black, polling the X server
// every millisecond; then stops the program. An outside measure: the program
// itself is not changed.
//   first_frame_probe PROGRAM [ARGUMENTS...]
// Prints "window_ms W first_frame_ms F" and exits 0, or 1 after a 20 s limit.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr auto kPollInterval = std::chrono::milliseconds(1);
constexpr auto kLimit = std::chrono::seconds(20);

// Where the game's player dot and anything else land in a first frame: a
// small square about the middle, cheap to read back at every poll.
constexpr int kProbeX = 376;
constexpr int kProbeY = 276;
constexpr int kProbeSize = 32;

// The first viewable top-level window of the frame's size, or 0.
Window find_window(Display* display) {
    Window root_return = 0, parent_return = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root_return, &parent_return, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            attributes.width == kWidth && attributes.height == kHeight) {
            found = children[i];
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

bool shows_something(Display* display, Window window) {
    XImage* image = XGetImage(display, window, kProbeX, kProbeY, kProbeSize, kProbeSize, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool lit = false;
    for (int y = 0; y < kProbeSize && !lit; ++y) {
        for (int x = 0; x < kProbeSize && !lit; ++x) lit = (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
    }
    XDestroyImage(image);
    return lit;
}

int ignore_errors(Display*, XErrorEvent*) { return 0; }  // a window may vanish between calls

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_frame_probe PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "first_frame_probe: cannot open the X display\n");
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    if (find_window(display) != 0) {
        std::fprintf(stderr, "first_frame_probe: an 800 x 600 window is already shown\n");
        return 1;
    }

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("first_frame_probe: fork");
        return 1;
    }
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror("first_frame_probe: exec");
        _exit(127);
    }

    double window_ms = -1;
    double frame_ms = -1;
    while (Clock::now() - start < kLimit) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "first_frame_probe: %s ended before showing a frame\n", argv[1]);
            return 1;
        }
        const Window window = find_window(display);
        if (window != 0) {
            if (window_ms < 0) window_ms = ms_since(start);
            if (shows_something(display, window)) {
                frame_ms = ms_since(start);
                break;
            }
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    if (frame_ms < 0) {
        std::fprintf(stderr, "first_frame_probe: no frame within %lld s\n",
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(kLimit).count()));
        return 1;
    }
    std::printf("window_ms %.1f first_frame_ms %.1f\n", window_ms, frame_ms);
    return 0;
}
