// The page's touch arrows as an input source: HTML buttons beside the canvas
// (index.html), whose script says which directions the fingers on them hold.

#include <emscripten.h>

#include "platform/input_seam.h"

namespace {

unsigned touch_held;

unsigned held_by_touch(ScreenPoint /*dot*/) { return touch_held; }

}  // namespace

// The page's script calls it whenever a finger goes down, moves or lifts, and
// lets go of every direction when the page loses the focus or is hidden.
extern "C" EMSCRIPTEN_KEEPALIVE void rizidi_hold_by_touch(unsigned held) {
    touch_held = held & (kHeldUp | kHeldDown | kHeldLeft | kHeldRight);
}

extern const InputSource kTouchInput = {nullptr, nullptr, held_by_touch, nullptr};
