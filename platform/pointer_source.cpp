/*
 * Turns SDL's mouse events into the directions that walk a dot towards the pointer. Events update
 * a PointerSource with the buttons down, the last point and whether it lies on the picture; asking
 * for the held directions then compares that point with the dot. The input source at the end ties
 * these steps to the one pointer kept here and to the display's own conversion of window points.
 */
#include "platform/pointer_source.h"

#include "platform/display.h"
#include "platform/input_seam.h"

namespace {

void place(PointerSource& pointer, int window_x, int window_y, WindowToPicture to_picture) {
    // Off the picture only on_picture changes: the buttons stay, so a drag that comes back walks
    // the dot again without a fresh press.
    pointer.on_picture = to_picture(window_x, window_y, pointer.point);
}

}  // namespace

// Each axis is judged alone, so two bits together make a diagonal. With the dot at x 100, a point
// from 96 to 104 holds neither left nor right; 105 holds right.
unsigned pointer_directions(ScreenPoint point, ScreenPoint dot) {
    unsigned held = 0;
    if (point.y < dot.y - kPointerReach) held |= kHeldUp;
    if (point.y > dot.y + kPointerReach) held |= kHeldDown;
    if (point.x < dot.x - kPointerReach) held |= kHeldLeft;
    if (point.x > dot.x + kPointerReach) held |= kHeldRight;
    return held;
}

void pointer_source_take_event(PointerSource& pointer, const SDL_Event& event, WindowToPicture to_picture) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            pointer.buttons |= SDL_BUTTON(event.button.button);
            place(pointer, event.button.x, event.button.y, to_picture);
            break;
        case SDL_MOUSEBUTTONUP:
            pointer.buttons &= ~SDL_BUTTON(event.button.button);
            place(pointer, event.button.x, event.button.y, to_picture);
            break;
        case SDL_MOUSEMOTION:
            // A button let go where the window did not hear of it is let go
            // here too; none is held afresh but by a press.
            pointer.buttons &= event.motion.state;
            place(pointer, event.motion.x, event.motion.y, to_picture);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) pointer.on_picture = false;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                // Moves can only clear bits, so a button still down across the change counts for
                // nothing until it is pressed again.
                pointer.buttons = 0;
            }
            break;
        default: break;
    }
}

unsigned pointer_source_held(const PointerSource& pointer, ScreenPoint dot) {
    if (pointer.buttons == 0 || !pointer.on_picture) return 0;
    return pointer_directions(pointer.point, dot);
}

namespace {

PointerSource pointer;

void take_pointer(const SDL_Event& event, KeyQueue& /*keys*/) {
    pointer_source_take_event(pointer, event, display_picture_point);
}

unsigned pointer_held(ScreenPoint dot) { return pointer_source_held(pointer, dot); }

}  // namespace

// SDL's video, which the display starts, brings the mouse and touch with it.
extern const InputSource kPointerInput = {nullptr, take_pointer, pointer_held, nullptr};
