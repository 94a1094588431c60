#include "platform/input_seam.h"

// The sources, each defined in a file of its own; a new one is named here.
extern const InputSource kKeyboardInput, kPadInput, kPointerInput, kTouchInput;

namespace {

constexpr const InputSource* kSources[] = {
    &kKeyboardInput, &kPadInput, &kPointerInput,
#ifdef __EMSCRIPTEN__
    &kTouchInput,  // the page's touch arrows, which its script holds
#endif
};

}  // namespace

void input_start() {
    for (const InputSource* source : kSources) {
        if (source->start != nullptr) source->start();
    }
}

void input_take_event(const SDL_Event& event, KeyQueue& keys) {
    for (const InputSource* source : kSources) {
        if (source->take_event != nullptr) source->take_event(event, keys);
    }
}

unsigned input_held(ScreenPoint dot) {
    unsigned held = 0;
    for (const InputSource* source : kSources) {
        if (source->held != nullptr) held |= source->held(dot);
    }
    return held;
}

void input_close() {
    for (const InputSource* source : kSources) {
        if (source->close != nullptr) source->close();
    }
}
