#include "engine/platform/FrameLoop.h"

namespace furrow {

void RunFrameLoop(std::function<bool()> frame, std::function<void()> finished) {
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
