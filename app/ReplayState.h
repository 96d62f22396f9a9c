#pragma once
// What a replay needs to know of this game: the hash of its state (vehicle poses, field
// statuses, money, the clocks), and its starting state (the saved values, what carries
// across scenes, the engine's clock) taken and put back.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/replay/Replay.h"

namespace furrow {

// Hashes the running game's state. Its lists of vehicles and fields are found again only
// when components were added anywhere, so a frame costs a walk over what it hashes.
class GameStateHasher {
public:
    std::uint64_t operator()();

private:
    struct Found;
    void Refind();
    std::uint64_t _version = ~std::uint64_t{0};
    std::shared_ptr<Found> _found;
};

// The starting state as it is now: `scene` is the scene the run goes on with.
ReplayStart CaptureReplayStart(const Engine& engine, const PreferenceStore& store,
                               std::string build, std::string scene);
// Puts a starting state back in two parts: the saved values into `store` (which then holds
// those alone), before anything reads them; then what carries across scenes and the
// engine's clock, before the first scene loads.
void ApplySavedValues(const ReplayStart& start, PreferenceStore& store);
void ApplyReplayClock(Engine& engine, const ReplayStart& start);

// The scenes a level runs in: a recording kept in memory starts again when one wakes.
bool IsLevelScene(std::string_view scene);

}  // namespace furrow
