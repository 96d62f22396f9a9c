// What keeping a replay costs a frame. BM_LevelFrame runs a level's frame as the desktop game
// does (settings in a SQLite file) with the recording every run keeps, or without it; the
// difference is the recording: each step's latched input and the hash of the state after
// the frame. BM_StateHash is the hash alone; BM_ReplayText writes a minute of play as a file
// (and counts the heap a kept frame holds).

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/Autoplay.h"
#include "app/ReplayRun.h"
#include "app/ReplayState.h"
#include "bench/ScratchFolder.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/services/EngineServices.h"
#include "game/farming/Field_Manager.h"
#include "game/frontend/FirstRunDefaults.h"
#include "game/level/Level_Manager.h"
#include "game/level/SceneNames.h"

namespace furrow {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The largest field (200 tiles): the most the hash walks.
constexpr int kLevel = 8;

using bench::ScratchFolder;

// A level with its machine at work on the field, the driver at the wheel, on a settings file.
class WorkingLevel {
public:
    WorkingLevel() : _store(_folder.path / "prefs.sqlite3") {
        Prefs::SetStore(&_store);
        ApplyFirstRunDefaults();
        Log::SetQuiet(true);
        InstallEngineServices(engine);
        content::RegisterScenes(engine.scenes(), {}, levels);
        Level_Manager::levels = kLevel;
        start = CaptureReplayStart(engine, _store, "bench", std::string(SceneNames::Gameplay));
        engine.scenes().LoadSceneNow(SceneNames::Gameplay);
        driver = std::make_unique<Autoplay>(levels, kLevel);
        for (int i = 0; i < 60 * 300 && !Working(); ++i) {
            Frame();
        }
    }
    ~WorkingLevel() {
        driver.reset();
        Time::timeScale = 1;
    }
    WorkingLevel(const WorkingLevel&) = delete;
    WorkingLevel& operator=(const WorkingLevel&) = delete;

    static bool Working() {
        for (Field_Manager* f : FindObjectsOfType<Field_Manager>()) {
            if (f->CurrentProgress > 5) {
                return true;
            }
        }
        return false;
    }
    void Frame() {
        driver->BeforeFrame(InputSystem::Current()->feed(), kFrame);
        engine.Step(kFrame);
    }
    PreferenceStore& store() { return _store; }

    const std::filesystem::path levels =
        std::filesystem::path(FURROW_SOURCE_DIR) / "content/levels";
    ReplayStart start;

private:
    ScratchFolder _folder;
    SqlitePreferenceStore _store;

public:
    Engine engine;
    std::unique_ptr<Autoplay> driver;
};

void BM_LevelFrame(benchmark::State& state) {
    const bool recorded = state.range(0) != 0;
    {
        WorkingLevel level;
        if (!WorkingLevel::Working()) {
            state.SkipWithError("no machine reached a field");
        }
        std::optional<KeptReplay> kept;
        if (recorded) {
            kept.emplace(level.engine, level.store(), level.start, false);
        }
        for (auto _ : state) {
            level.Frame();
        }
        state.SetLabel(recorded ? "recorded" : "not recorded");
    }
    Prefs::SetStore(nullptr);
    Log::SetQuiet(false);
}
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_StateHash(benchmark::State& state) {
    {
        WorkingLevel level;
        GameStateHasher hasher;
        for (auto _ : state) {
            benchmark::DoNotOptimize(hasher());
        }
    }
    Prefs::SetStore(nullptr);
    Log::SetQuiet(false);
}
BENCHMARK(BM_StateHash)->Unit(benchmark::kMicrosecond);

void BM_ReplayText(benchmark::State& state) {
    Replay replay;
    double heapPerFrame = 0;
    {
        WorkingLevel level;
        // The heap a kept frame holds: a copy of what was kept, measured as it is made.
        KeptReplay kept(level.engine, level.store(), level.start, false);
        for (int i = 0; i < 60 * 60; ++i) {
            level.Frame();
        }
        const size_t before = mallinfo2().uordblks;
        replay = kept.replay();
        heapPerFrame = static_cast<double>(mallinfo2().uordblks - before) /
                       static_cast<double>(replay.frames.size());
    }
    Prefs::SetStore(nullptr);
    Log::SetQuiet(false);
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = ReplayText(replay).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["heap_per_frame"] = heapPerFrame;
}
BENCHMARK(BM_ReplayText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace furrow
