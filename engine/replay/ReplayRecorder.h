#pragma once
// ReplayRecorder: keeps, frame by frame, what the running game takes from outside (the
// frame time and each step's latched input) with the hash of its state after the frame.
// It hooks the frame loop and the input system while it lives; only one does at a time.
//
// It keeps at most `maxFrames` frames from its start: past that the replay is marked cut and
// later frames are let go, so memory stays bounded however long the game runs. A new start
// (a level beginning) begins the replay again from there.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/replay/Replay.h"

namespace furrow {

class ReplayRecorder {
public:
    ReplayRecorder(Engine& engine, InputSystem& input, ReplayStart start, std::size_t maxFrames);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // The hash of the game's state, taken after every frame.
    std::function<std::uint64_t()> stateHash;
    // Fills in what the frame took from outside besides input (the screen size, tilt).
    std::function<void(ReplayFrame&)> describeFrame;
    // Asked after every frame: a start to keep from instead (a level just began), or none.
    std::function<std::optional<ReplayStart>()> restartAt;

    const Replay& replay() const { return _replay; }
    void Restart(ReplayStart start);

private:
    void AfterFrame(float dt);

    Engine& _engine;
    InputSystem& _input;
    Replay _replay;
    std::size_t _maxFrames;
    std::vector<LatchedInput> _steps;  // latched so far in this frame
};

}  // namespace furrow
