#include <emscripten.h>

#include "engine/platform/FrameLoop.h"

namespace furrow {
namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<void()> finished;
};

void OneFrame(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->frame()) {
        return;
    }
    emscripten_cancel_main_loop();
    if (loop->finished) {
        loop->finished();
    }
}

}  // namespace

void RunFrameLoop(const std::function<bool()>& frame, const std::function<void()>& finished) {
    // Lives as long as the page: the loop may call it until the tab closes.
    auto* loop = new Loop{frame, finished};
    // 0 frames per second: at the display's pace. The last argument ends this call here
    // without unwinding the stack, so the caller's objects stay for the frames.
    emscripten_set_main_loop_arg(&OneFrame, loop, 0, 1);
}

bool BrowserPacesFrames() {
    return true;
}

}  // namespace furrow
