#pragma once
// A replay in memory: where a run started and, frame by frame, what it took from outside
// (the frame time, the latched input of each step, the screen size, whether the device
// senses tilt) with the hash of the game's state after the frame. Playing the frames from
// the same start gives the same hashes; the first frame whose hash differs is where a run
// stopped repeating itself. docs/REPLAYS.md describes the file.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/input/LatchedInput.h"
#include "engine/prefs/PreferenceStore.h"

namespace furrow {

// The engine's clock where the run started (a level loaded mid-run starts from its own).
struct ReplayClock {
    float time = 0;
    float unscaledTime = 0;
    float timeSinceLevelLoad = 0;
    float timeScale = 1;
    float fixedAccumulator = 0;
    int frameCount = 0;
    int fixedStepCount = 0;
    float fixedDeltaTime = 0.02f;  // the physics step, which slow motion changes
    bool operator==(const ReplayClock&) const = default;
};

struct ReplayStart {
    std::string build;  // the game's version that recorded it
    std::string scene;  // the scene the run opened with
    int level = 0;
    ReplayClock clock;
    std::vector<PrefEntry> saved;               // every saved value, as read at the start
    std::map<std::string, double> carried;      // state kept across scenes, by name
    std::map<std::string, std::int64_t> seeds;  // every random source's seed, by name
};

struct ReplayFrame {
    float dt = 0;  // the frame time the frame loop was given
    std::uint64_t hash = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    bool tiltSensor = false;
    std::vector<LatchedInput> steps;  // one per step of the frame
};

struct Replay {
    ReplayStart start;
    std::vector<ReplayFrame> frames;
    // The recording stopped keeping frames at its length limit: it covers the run's start
    // only, up to that limit.
    bool cut = false;
};

// The format's version: a file of any other is refused.
inline constexpr int kReplayVersion = 1;

}  // namespace furrow
