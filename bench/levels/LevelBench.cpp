// One headless frame of a level while a machine works its field: game logic, physics and
// the UI model, with the autoplay driver at the wheel (its own reading of the scene is
// part of the frame, as small as a player's input). The settings live where the game keeps
// them, in a SQLite file (in a scratch folder); BM_LevelFrameInMemory runs the same frames
// on the memory store, which shows what the file costs.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "app/Autoplay.h"
#include "bench/ScratchFolder.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/services/EngineServices.h"
#include "game/farming/FarmingMachinery.h"
#include "game/farming/Field_Manager.h"
#include "game/frontend/FirstRunDefaults.h"
#include "game/level/Level_Manager.h"
#include "game/level/SceneNames.h"

namespace furrow {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Hands every call to another store and counts the reads the game makes of it.
class CountingStore final : public PreferenceStore {
public:
    explicit CountingStore(PreferenceStore& inner) : _inner(inner) {}

    bool DeleteKey(std::string_view key) override { return _inner.DeleteKey(key); }
    bool Flush() override { return _inner.Flush(); }
    std::optional<PrefValue> Find(std::string_view key) const override {
        ++reads;
        return _inner.Find(key);
    }
    std::vector<PrefEntry> Keys() const override {
        ++reads;
        return _inner.Keys();
    }

    mutable long long reads = 0;

protected:
    bool Write(std::string_view key, const PrefValue& value) override {
        return std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::int32_t>) {
                    return _inner.SetInt(key, v);
                } else if constexpr (std::is_same_v<V, float>) {
                    return _inner.SetFloat(key, v);
                } else {
                    return _inner.SetString(key, v);
                }
            },
            value);
    }
    bool BeginTransaction() override {
        _open.push_back(std::make_unique<Transaction>(_inner));
        return true;
    }
    bool EndTransaction(bool commit) override {
        const bool ok = !commit || _open.back()->Commit();
        _open.pop_back();
        return ok;
    }

private:
    PreferenceStore& _inner;
    std::vector<std::unique_ptr<Transaction>> _open;
};

using bench::ScratchFolder;

void RunLevelFrames(benchmark::State& state, PreferenceStore& backing);

void BM_LevelFrame(benchmark::State& state) {
    ScratchFolder folder;
    Log::SetQuiet(true);
    SqlitePreferenceStore store(folder.path / "prefs.sqlite3");
    Log::SetQuiet(false);
    if (!store.IsPersistent()) {
        state.SkipWithError("no writable scratch folder for the settings file");
        return;
    }
    RunLevelFrames(state, store);
}

void BM_LevelFrameInMemory(benchmark::State& state) {
    MemoryPreferenceStore store;
    RunLevelFrames(state, store);
}

void RunLevelFrames(benchmark::State& state, PreferenceStore& backing) {
    const int level = static_cast<int>(state.range(0));
    const std::filesystem::path levels =
        std::filesystem::path(FURROW_SOURCE_DIR) / "content/levels";
    CountingStore store(backing);
    Prefs::SetStore(&store);
    ApplyFirstRunDefaults();
    // The game's chatter ("trigger12", "enter") goes where a player's build sends it, not to
    // the terminal being measured.
    Log::SetQuiet(true);
    LogCapture quiet;
    {
        Engine engine;
        InstallEngineServices(engine);
        content::RegisterScenes(engine.scenes(), {}, levels);
        Level_Manager::levels = level;
        engine.scenes().LoadSceneNow(SceneNames::Gameplay);
        Autoplay driver(levels, level);
        InputFeed& feed = InputSystem::Current()->feed();

        // Into the level until a started machine has begun on a field.
        auto working = [] {
            for (Field_Manager* f : FindObjectsOfType<Field_Manager>()) {
                if (f->CurrentProgress > 5) {
                    return true;
                }
            }
            return false;
        };
        for (int i = 0; i < 60 * 300 && !working(); ++i) {
            driver.BeforeFrame(feed, kFrame);
            engine.Step(kFrame);
            quiet.Clear();
        }
        if (!working()) {
            state.SkipWithError("no machine reached a field");
        }
        const long long readsBefore = store.reads;
        for (auto _ : state) {
            driver.BeforeFrame(feed, kFrame);
            engine.Step(kFrame);
            state.PauseTiming();
            quiet.Clear();
            state.ResumeTiming();
        }
        // Settings reads the game made per frame (each one a trip to the file unless the
        // store answers from memory).
        state.counters["store_reads"] = benchmark::Counter(
            static_cast<double>(store.reads - readsBefore), benchmark::Counter::kAvgIterations);
        state.counters["tiles"] = [] {
            double n = 0;
            for (Field_Manager* f : FindObjectsOfType<Field_Manager>()) {
                n += f->transform().childCount();
            }
            return n;
        }();
    }
    Time::timeScale = 1;
    Prefs::SetStore(nullptr);
    Log::SetQuiet(false);
}
// Every level with a field to work (level 6 is a delivery); eight seconds of driving per run,
// so the field is still being worked when it ends. Level 8 is the largest (200 tiles).
void EveryWorkedLevel(benchmark::internal::Benchmark* b) {
    for (int level : {0, 1, 2, 3, 4, 5, 7, 8, 9}) {
        b->Arg(level);
    }
    b->Iterations(480)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_LevelFrame)->Apply(EveryWorkedLevel);
BENCHMARK(BM_LevelFrameInMemory)->Apply(EveryWorkedLevel);

}  // namespace
}  // namespace furrow
