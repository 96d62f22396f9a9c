/*
 * Tracks the newest input system in a shared pointer, and latches the feed each frame before the
 * optional hook sees it.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Log.h"

namespace furrow {

InputSystem::InputSystem() {
    if (_current) {
        Log::Warning("[input] a second input system replaces the first");
    }
    _current = this;
}

InputSystem::~InputSystem() {
    // A newer system may have taken the pointer over; clearing it then would hide that one.
    if (_current == this) {
        _current = nullptr;
    }
}

void InputSystem::OnFrameBegin() {
    _feed.Latch();
    if (afterLatch) {
        afterLatch(_feed);
    }
}

}  // namespace furrow
