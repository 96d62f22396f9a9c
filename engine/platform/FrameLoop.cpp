/*
 * Loops on the caller's own thread without pausing; an empty `finished` is simply skipped.
 */
#include "engine/platform/FrameLoop.h"

namespace furrow {

void RunFrameLoop(const std::function<bool()>& frame, const std::function<void()>& finished) {
    while (frame()) {
    }
    if (finished) {
        finished();
    }
}

bool BrowserPacesFrames() {
    return false;
}

}  // namespace furrow
