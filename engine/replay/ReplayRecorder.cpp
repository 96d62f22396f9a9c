/*
 * Builds a replay from two hooks: each latch adds its input to _steps, and the end of the frame
 * moves them into a ReplayFrame with the frame time and hash. Both hooks capture this, so the
 * destructor clears them.
 */
#include "engine/replay/ReplayRecorder.h"

#include <utility>

namespace furrow {

ReplayRecorder::ReplayRecorder(Engine& engine, InputSystem& input, ReplayStart start,
                               std::size_t maxFrames)
    : _engine(engine), _input(input), _maxFrames(maxFrames) {
    _replay.start = std::move(start);
    _input.afterLatch = [this](InputFeed& feed) { _steps.push_back(feed.Latched()); };
    _engine.afterFrame = [this](float dt) { AfterFrame(dt); };
}

ReplayRecorder::~ReplayRecorder() {
    _input.afterLatch = nullptr;
    _engine.afterFrame = nullptr;
}

void ReplayRecorder::Restart(ReplayStart start) {
    _replay = Replay{};
    _replay.start = std::move(start);
    _steps.clear();
}

void ReplayRecorder::AfterFrame(float dt) {
    if (_replay.frames.size() < _maxFrames) {
        ReplayFrame frame;
        frame.dt = dt;
        frame.steps = std::move(_steps);
        if (describeFrame) {
            describeFrame(frame);
        }
        frame.hash = stateHash ? stateHash() : 0;
        _replay.frames.push_back(std::move(frame));
    } else {
        _replay.cut = true;
    }
    _steps.clear();
    // Asked last, so the frame just ended goes with the old replay and the new one begins with the
    // next frame.
    if (restartAt) {
        if (std::optional<ReplayStart> start = restartAt()) {
            Restart(std::move(*start));
        }
    }
}

}  // namespace furrow
