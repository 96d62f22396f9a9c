#pragma once
// Reading and writing replay files (JSON, described in docs/REPLAYS.md). The reader takes
// any bytes: a file of another format version or build, a cut or damaged one, or one that
// starts on a level or scene this game does not have is refused with one line saying why,
// and nothing else happens.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/replay/Replay.h"

namespace furrow {

struct ReplayReadRules {
    // The game's version; a file recorded by another is refused (its frames would not play
    // the same). Empty accepts any.
    std::string build;
    // Whether the game has this level / scene; unset accepts any.
    std::function<bool(int level)> levelKnown;
    std::function<bool(std::string_view scene)> sceneKnown;
    // The fuzz target turns this off to reach what lies behind the file's own check.
    bool verifyCheck = true;
};

struct ReplayReadResult {
    std::optional<Replay> replay;
    std::string error;  // set when refused
};

ReplayReadResult ParseReplay(std::string_view bytes, const ReplayReadRules& rules);
ReplayReadResult ReadReplayFile(const std::string& path, const ReplayReadRules& rules);

// The file's text. `WriteReplayFile` writes beside the target and renames, so a run stopped
// half-way never leaves a cut file under the name; false (with `error`) when it could not.
std::string ReplayText(const Replay& replay);
bool WriteReplayFile(const Replay& replay, const std::string& path, std::string& error);

// Limits the reader holds a file to, so a damaged one cannot ask for unbounded memory.
inline constexpr int kMaxReplayFrames = 60 * 60 * 60;  // an hour at 60 frames a second
inline constexpr int kMaxReplaySteps = 64;             // steps of one frame
inline constexpr int kMaxReplayEntries = 256;          // buttons, axes, keys... of one step

}  // namespace furrow
