// Replays through the real game: a run of each level recorded as the executable records it,
// written to text and read back, then played in a new engine on a new store from the
// recorded start, repeating every frame's state; a run kept from a level's start in the
// middle of a session plays the same; and one frame's input changed is found at its frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Autoplay.h"
#include "app/ReplayRun.h"
#include "app/ReplayState.h"
#include "content/scenes/FrontendScenes.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/services/EngineServices.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/VehicleController.h"
#include "game/frontend/FirstRunDefaults.h"
#include "game/keys/PrefKeys.h"
#include "game/level/Level_Manager.h"
#include "game/level/SceneNames.h"
#include "game/state/GameState.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

const std::filesystem::path kLevels = std::filesystem::path(FURROW_SOURCE_DIR) / "content/levels";
using test::kFrame;

// The game as the executable runs it headless; one at a time, each with its own engine.
struct Game {
    Game() {
        InstallEngineServices(engine);
        content::RegisterScenes(engine.scenes(), {}, kLevels);
    }
    ~Game() { engine.beforeStep = nullptr; }
    Engine engine;
};

// What the end of a run looks like, beside the hash: the coins and the vehicles' poses.
struct EndState {
    int money = 0;
    std::vector<Vec3> vehicles;
    bool operator==(const EndState&) const = default;
};

EndState EndStateNow() {
    EndState s;
    s.money = Prefs::GetInt(keys::money);
    for (VehicleController* v : FindObjectsOfType<VehicleController>(true)) {
        s.vehicles.push_back(v->transform().position());
    }
    return s;
}

struct Played {
    std::optional<ReplayMismatch> mismatch;
    int frames = 0;
    EndState end;
};

// Plays `replay` as --replay does: a fresh store given the recorded saved values, a fresh
// engine given the recorded clock, the recorded first scene, then every frame.
Played PlayBack(const Replay& replay, const std::function<void(Engine&)>& beforeFirst = {}) {
    gameState.Reset();
    MemoryPreferenceStore store;
    Prefs::SetStore(&store);
    ApplySavedValues(replay.start, store);
    Played out;
    {
        Game game;
        ApplyReplayClock(game.engine, replay.start);
        EXPECT_TRUE(game.engine.scenes().LoadSceneNow(replay.start.scene));
        if (beforeFirst) {
            beforeFirst(game.engine);
        }
        GameStateHasher hasher;
        ReplayPlayer player(game.engine, *InputSystem::Current(), replay);
        player.stateHash = [&hasher] { return hasher(); };
        player.applyFrame = ApplyReplayFrame;
        while (player.PlayFrame()) {
        }
        out.mismatch = player.mismatch();
        out.frames = player.nextFrame();
        out.end = EndStateNow();
    }
    Prefs::SetStore(nullptr);
    return out;
}

struct Recorded {
    Replay replay;
    EndState end;
};

// `frames` frames of the autoplay driver on `level`, recorded from the level's opening as
// --record does, and put through the file's text.
Recorded RecordLevel(int level, int frames) {
    test::ScopedMemoryPrefs prefs;
    ApplyFirstRunDefaults();
    Prefs::SetInt(keys::UnlockedLevels, level + 1);
    Prefs::SetInt(keys::money, 70);
    Level_Manager::levels = level;
    Recorded out;
    {
        Game game;
        ReplayStart start =
            CaptureReplayStart(game.engine, prefs.store, "test", std::string(SceneNames::Gameplay));
        EXPECT_TRUE(game.engine.scenes().LoadSceneNow(SceneNames::Gameplay));
        KeptReplay kept(game.engine, prefs.store, std::move(start), true);
        Autoplay driver(kLevels, level);
        game.engine.beforeStep = [&driver](float step) {
            return driver.BeforeFrame(InputSystem::Current()->feed(), step);
        };
        game.engine.RunFrames(frames, kFrame);
        const ReplayReadResult back = ParseReplay(ReplayText(kept.replay()), {});
        EXPECT_TRUE(back.replay) << back.error;
        if (back.replay) {
            out.replay = *back.replay;
        }
        out.end = EndStateNow();
    }
    return out;
}

class LevelReplayTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelReplayTest, ARecordedRunPlaysBackToTheSameState) {
    const Recorded rec = RecordLevel(GetParam(), 20 * 60);
    ASSERT_EQ(rec.replay.frames.size(), 20u * 60);
    ASSERT_FALSE(rec.end.vehicles.empty());
    const Played p = PlayBack(rec.replay);
    ASSERT_FALSE(p.mismatch) << p.mismatch->reason;
    EXPECT_EQ(p.frames, 20 * 60);
    EXPECT_EQ(p.end, rec.end);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelReplayTest, ::testing::Range(0, 10),
                         [](const auto& paramInfo) {
                             return "Level" + std::to_string(paramInfo.param);
                         });

// The first frame whose driving input the recording holds, at or after `from`.
int FirstDrivingFrame(const Replay& r, int from) {
    for (int i = from; i < static_cast<int>(r.frames.size()); ++i) {
        for (const LatchedInput& s : r.frames[static_cast<size_t>(i)].steps) {
            for (const LatchedInput::Level& a : s.axes) {
                if (a.name == "Vertical" && a.value != 0) {
                    return i;
                }
            }
        }
    }
    return -1;
}

TEST(ReplayMismatch, AFrameWithChangedInputIsFoundAtThatFrame) {
    Recorded rec = RecordLevel(0, 20 * 60);
    const int tampered = FirstDrivingFrame(rec.replay, 5 * 60);
    ASSERT_GT(tampered, 0) << "the driver drives within the recording";
    for (LatchedInput& s : rec.replay.frames[static_cast<size_t>(tampered)].steps) {
        for (LatchedInput::Level& a : s.axes) {
            if (a.name == "Vertical") {
                a.value = -a.value;
            }
        }
    }
    const Played p = PlayBack(rec.replay);
    ASSERT_TRUE(p.mismatch);
    EXPECT_EQ(p.mismatch->frame, tampered) << p.mismatch->reason;
    EXPECT_NE(p.mismatch->reason.find("frame " + std::to_string(tampered)), std::string::npos);
}

TEST(ReplayMismatch, AStateThatDiffersFromTheStartIsFoundAtTheFirstFrame) {
    const Recorded rec = RecordLevel(3, 60);
    // A run whose start was not what the recording says: the vehicle a metre off.
    const Played p = PlayBack(rec.replay, [](Engine&) {
        for (VehicleController* v : FindObjectsOfType<VehicleController>(true)) {
            v->transform().SetPosition(v->transform().position() + Vec3{1, 0, 0});
        }
    });
    ASSERT_TRUE(p.mismatch);
    EXPECT_EQ(p.mismatch->frame, 0);
}

// What a run keeps by itself starts at the opening of the level being played, however the
// player got there, and plays back from there the same.
TEST(KeptReplay, TheLevelBeingPlayedIsKeptFromItsStartAndPlaysTheSame) {
    test::ScopedMemoryPrefs prefs;
    Replay kept;
    EndState end;
    {
        Game game;
        ReplayStart start = CaptureReplayStart(game.engine, prefs.store, "test",
                                               std::string(content::kSplashScene));
        ASSERT_TRUE(game.engine.scenes().LoadSceneNow(content::kSplashScene));
        KeptReplay keeper(game.engine, prefs.store, std::move(start), false);
        Autoplay driver(kLevels, std::nullopt);
        game.engine.beforeStep = [&driver](float step) {
            return driver.BeforeFrame(InputSystem::Current()->feed(), step);
        };
        // Through the splash, the menu and the first level, into the second.
        for (int i = 0; i < 60 * 600; ++i) {
            game.engine.Step(kFrame);
            const Replay& r = keeper.replay();
            if (r.start.level == 1 && r.frames.size() >= 15 * 60) {
                break;
            }
        }
        kept = keeper.replay();
        end = EndStateNow();
    }
    ASSERT_EQ(kept.start.scene, SceneNames::Gameplay);
    ASSERT_EQ(kept.start.level, 1);
    ASSERT_EQ(kept.frames.size(), 15u * 60);
    EXPECT_GT(kept.start.clock.frameCount, 60 * 10) << "kept from the level, not the run";
    const Played p = PlayBack(kept);
    ASSERT_FALSE(p.mismatch) << p.mismatch->reason;
    EXPECT_EQ(p.end, end);
}

// The level's pause panel offers to save the kept run when the program keeps one, and its
// button asks the program to; a run that keeps none (a replay playing) shows no such button.
TEST(KeptReplay, ThePausePanelSavesTheRunWhenOneIsKept) {
    for (const bool keeping : {true, false}) {
        SCOPED_TRACE(keeping ? "a run kept" : "none kept");
        gameState.Reset();
        test::ScopedMemoryPrefs prefs;
        ApplyFirstRunDefaults();
        int saves = 0;
        if (keeping) {
            gameState.saveReplay = [&saves] { ++saves; };
        }
        Level_Manager::levels = 2;
        Game game;
        ASSERT_TRUE(game.engine.scenes().LoadSceneNow(SceneNames::Gameplay));
        game.engine.RunFrames(2, kFrame);
        Button* save = nullptr;
        for (Button* b : FindObjectsOfType<Button>(true)) {
            if (b->object().name() == "SaveReplay") {
                save = b;
            }
        }
        ASSERT_EQ(save != nullptr, keeping);
        if (save) {
            EXPECT_EQ(save->transform().parent()->object().name(), "PausePanel");
            save->onClick.Invoke();
            EXPECT_EQ(saves, 1);
        }
        gameState.saveReplay = nullptr;
    }
}

}  // namespace
}  // namespace furrow
