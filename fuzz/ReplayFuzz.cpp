// The replay reader on any bytes: a replay or one reason, never both, never neither, and never
// stops the program. What it accepts stays inside the reader's limits, and writing it again
// gives a file the reader takes back whole. The file's own check is verified only for inputs
// whose last byte is odd (a file as written ends in a newline, so its check is skipped), so
// mutations also reach what lies behind the check.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/replay/ReplayFile.h"
#include "fuzz/FuzzSupport.h"

using namespace furrow;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReplayReadRules rules;
    rules.verifyCheck = size == 0 || (data[size - 1] & 1) != 0;
    rules.levelKnown = [](int level) { return level >= 0 && level <= 9; };
    const ReplayReadResult r = ParseReplay(text, rules);
    fuzz::Require(r.replay.has_value() != !r.error.empty(), "a replay or an error, not both");
    if (!r.replay) {
        return 0;
    }
    const Replay& replay = *r.replay;
    fuzz::Require(!replay.frames.empty() && replay.frames.size() <= kMaxReplayFrames,
                  "the frames are in range");
    fuzz::Require(replay.start.level >= 0 && replay.start.level <= 9, "the level is known");
    for (const ReplayFrame& f : replay.frames) {
        fuzz::Require(std::isfinite(f.dt) && f.dt >= 0, "a frame time is a time");
        fuzz::Require(!f.steps.empty() && f.steps.size() <= kMaxReplaySteps,
                      "a frame's steps are in range");
    }
    const ReplayReadResult again = ParseReplay(ReplayText(replay), rules);
    fuzz::Require(again.replay.has_value(), "what was read is written readably");
    fuzz::Require(again.replay->frames.size() == replay.frames.size(), "no frame is lost");
    return 0;
}
