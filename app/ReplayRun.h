#pragma once
// Replays in the executable: the recording every run keeps (from the start of the level
// being played, or of the whole run with --record), saving it on request, and playing a
// file back headless or in the window.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/ReplayState.h"
#include "engine/replay/Replay.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayRecorder.h"

namespace furrow {

class Desktop;

// What a run keeps in memory: 20 minutes at 60 frames a second covers any level's clock
// with room to spare, and is a few megabytes.
inline constexpr std::size_t kKeptReplayFrames = std::size_t{20} * 60 * 60;

class KeptReplay {
public:
    // From `start`, taken before the first scene loaded; make it once that scene is open.
    // `wholeRun`: keep from the run's start (--record), up to an hour; otherwise from the
    // start of each level.
    // `runWide`: what holds for the whole run beside the game's own state (where adverts come
    // from), written into every start kept.
    KeptReplay(Engine& engine, const PreferenceStore& store, ReplayStart start, bool wholeRun,
               std::map<std::string, double> runWide = {});
    ~KeptReplay();
    KeptReplay(const KeptReplay&) = delete;
    KeptReplay& operator=(const KeptReplay&) = delete;

    const Replay& replay() const;
    // Saves what is kept under `dir`, named by the moment: the path, or nothing (with
    // `error`).
    std::optional<std::filesystem::path> SaveIn(const std::filesystem::path& dir,
                                                std::string& error) const;

private:
    std::unique_ptr<ReplayRecorder> _recorder;
    GameStateHasher _hasher;
    int _activations = 0;
};

// The rules a replay file is held to here: this build, a level this game has.
ReplayReadRules ReplayRulesFor(const std::filesystem::path& levelsDir);

// A fresh folder for a replay's saved values, so the player's own are never touched.
std::optional<std::filesystem::path> MakeScratchDataDir();

class ReplayPlayer;
// Puts back what a frame took from outside besides input (screen size, tilt) before it runs.
void ApplyReplayFrame(const ReplayFrame& frame);
// Prints how the playing ended: the exit code, 0 when every frame played repeated.
int ReplayOutcome(const ReplayPlayer& player, const Replay& replay);

// Plays every frame; prints the outcome. The exit code: 0 when every frame repeated, 1 at
// the first that did not (named on stderr).
int PlayReplayHeadless(Engine& engine, const Replay& replay);
// The same in the window, at a speed the player changes (Right faster, Left slower, Space
// pauses) and leaves with Escape; F12 keeps a picture at `screenshotPath()`.
int PlayReplayWindowed(Engine& engine, Desktop& desktop, const Replay& replay,
                       const std::function<std::string()>& screenshotPath);

}  // namespace furrow
