/*
 * Replays recorded frames through the input system's after-latch hook: PlayFrame sets _step to
 * zero, the frame's latches advance it through the recorded steps, and the step count and hash are
 * compared afterwards. The player holds only references, so the engine, input system and replay
 * must outlive it.
 */
#include "engine/replay/ReplayPlayer.h"

#include <string>

namespace furrow {

ReplayPlayer::ReplayPlayer(Engine& engine, InputSystem& input, const Replay& replay)
    : _engine(engine), _input(input), _replay(replay) {
    _input.afterLatch = [this](InputFeed& feed) {
        if (finished()) {
            return;
        }
        const ReplayFrame& f = _replay.frames[static_cast<std::size_t>(_next)];
        // A step the recording does not have reads as nothing held; the count is checked
        // once the frame is over.
        feed.RestoreLatched(_step < f.steps.size() ? f.steps[_step] : LatchedInput{});
        ++_step;
    };
}

ReplayPlayer::~ReplayPlayer() {
    _input.afterLatch = nullptr;
}

bool ReplayPlayer::PlayFrame(const std::function<bool(float dt)>& run) {
    if (finished() || _mismatch) {
        return false;
    }
    const ReplayFrame& f = _replay.frames[static_cast<std::size_t>(_next)];
    if (applyFrame) {
        applyFrame(f);
    }
    _step = 0;
    bool going = true;
    if (run) {
        going = run(f.dt);
    } else {
        _engine.Step(f.dt);
    }
    // If a frame with two recorded steps latches three times, the third gets empty input and _step
    // ends at 3, which stops the playing here. _next stays on the failing frame.
    if (_step != f.steps.size()) {
        _mismatch = ReplayMismatch{_next, "frame " + std::to_string(_next) + " ran " +
                                              std::to_string(_step) + " steps; the recording " +
                                              std::to_string(f.steps.size())};
        return false;
    }
    const std::uint64_t hash = stateHash ? stateHash() : 0;
    if (hash != f.hash) {
        _mismatch =
            ReplayMismatch{_next, "the game's state after frame " + std::to_string(_next) +
                                      " differs from the recording (the first frame that does)"};
        return false;
    }
    ++_next;
    return going;
}

}  // namespace furrow
