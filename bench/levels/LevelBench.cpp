// One headless frame of a level while a machine works its field: game logic, physics and
// the UI model, with the autoplay driver at the wheel (its own reading of the scene is
// part of the frame, as small as a player's input).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Autoplay.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/EngineServices.h"
#include "game/farming/FarmingMachinery.h"
#include "game/farming/Field_Manager.h"
#include "game/frontend/FirstRunDefaults.h"
#include "game/level/Level_Manager.h"
#include "game/level/SceneNames.h"

namespace furrow {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_LevelFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const std::filesystem::path levels =
        std::filesystem::path(FURROW_SOURCE_DIR) / "content/levels";
    MemoryPreferenceStore store;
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
        for (auto _ : state) {
            driver.BeforeFrame(feed, kFrame);
            engine.Step(kFrame);
            state.PauseTiming();
            quiet.Clear();
            state.ResumeTiming();
        }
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
BENCHMARK(BM_LevelFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->Arg(7)
    ->Arg(8)
    ->Arg(9)
    ->Iterations(480)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace furrow
