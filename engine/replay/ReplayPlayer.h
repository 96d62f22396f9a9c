#pragma once
// ReplayPlayer: plays a replay's frames into the running game. Each frame is run with its
// recorded frame time, and after every latch the recorded step's input takes the place of
// the live one, so the game reads only what was recorded. After each frame the state's hash
// is compared with the recorded one; the first frame that differs ends the playing and is
// reported (a determinism fault, or a file played on a game that has changed).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/replay/Replay.h"

namespace furrow {

struct ReplayMismatch {
    int frame = 0;  // counted from 0, the replay's first frame
    std::string reason;
};

class ReplayPlayer {
public:
    ReplayPlayer(Engine& engine, InputSystem& input, const Replay& replay);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    std::function<std::uint64_t()> stateHash;
    // Puts back what the frame took from outside besides input, before it runs.
    std::function<void(const ReplayFrame&)> applyFrame;

    // Runs the next frame through `run` (the engine's Step unless given; a window's frame,
    // say, which returns false once it closes). False when there was no frame left to play,
    // the run stopped or the frame did not repeat.
    bool PlayFrame(const std::function<bool(float dt)>& run = {});

    bool finished() const { return _next >= static_cast<int>(_replay.frames.size()); }
    int nextFrame() const { return _next; }
    const std::optional<ReplayMismatch>& mismatch() const { return _mismatch; }

private:
    Engine& _engine;
    InputSystem& _input;
    const Replay& _replay;
    int _next = 0;
    std::size_t _step = 0;
    std::optional<ReplayMismatch> _mismatch;
};

}  // namespace furrow
