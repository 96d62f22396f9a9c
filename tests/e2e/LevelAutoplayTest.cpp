// Every level played end to end, headless, by the autoplay driver through the player's
// inputs: from the objective panel to the complete panel, with the coins and the unlocked
// levels the rules give; and every level left from its middle by restart, next and menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>

#include "app/Autoplay.h"
#include "content/LegacyScenes.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/EngineServices.h"
#include "game/frontend/FirstRunDefaults.h"
#include "game/level/Level_Changer.h"
#include "game/level/Level_Manager.h"
#include "game/level/MissionDescription.h"
#include "game/level/SceneNames.h"
#include "game/missions/DetectTrigger.h"
#include "game/missions/DetectTriggerTag.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

const std::filesystem::path kLevels = std::filesystem::path(FURROW_SOURCE_DIR) / "content/levels";
using test::kFrame;

// Coins a level's objective script pays during play and with its end, by the rules of its
// member; the level's reward comes on top.
struct Expected {
    int level;
    int duringPlay;
    int endScore;
};
constexpr Expected kExpected[] = {
    {0, 200, 500}, {1, 200, 500}, {2, 200, 500}, {3, 200, 500}, {4, 200, 500},
    {5, 500, 500}, {6, 300, 200}, {7, 0, 200},   {8, 0, 200},   {9, 1000, 200},
};

// The game as the executable runs it headless, on a store in memory.
class HeadlessGame : public ::testing::Test {
protected:
    HeadlessGame() {
        InstallEngineServices(engine);
        content::RegisterScenes(engine.scenes(), {}, kLevels);
        Level_Manager::vehicle = 0;
    }
    ~HeadlessGame() override { Time::timeScale = 1; }

    // Runs the driver until it stops (or `maxFrames` pass); false when it never stopped.
    bool Play(Autoplay& driver, int maxFrames) {
        InputFeed& feed = InputSystem::Current()->feed();
        for (int i = 0; i < maxFrames; ++i) {
            if (!driver.BeforeFrame(feed, kFrame)) {
                return true;
            }
            engine.Step(kFrame);
        }
        return false;
    }

    // The same with frames of `frameTime`, the driver playing every step of each frame as the
    // executable has it.
    bool PlayAt(Autoplay& driver, float frameTime, int maxFrames) {
        bool driving = true;
        engine.beforeStep = [&](float step) {
            driving = driver.BeforeFrame(InputSystem::Current()->feed(), step);
            return driving;
        };
        for (int i = 0; i < maxFrames && driving; ++i) {
            engine.Step(frameTime);
        }
        engine.beforeStep = nullptr;
        return !driving;
    }

    test::ScopedMemoryPrefs prefs;
    MemoryPreferenceStore& store = prefs.store;
    Engine engine;
};

class LevelAutoplayTest : public HeadlessGame, public ::testing::WithParamInterface<Expected> {};

TEST_P(LevelAutoplayTest, PlaysFromTheObjectivePanelToTheCompletePanel) {
    const Expected e = GetParam();
    ApplyFirstRunDefaults();
    // The level is the newest unlocked one, so completing it opens the next.
    Prefs::SetInt("unlockedlevel", e.level + 1);
    Prefs::SetInt(Level_Manager::money, 50);
    Level_Manager::levels = e.level;
    ASSERT_TRUE(engine.scenes().LoadSceneNow(SceneNames::Gameplay));

    Autoplay driver(kLevels, e.level);
    ASSERT_TRUE(Play(driver, 60 * 600));
    ASSERT_EQ(driver.reports().size(), 1u);
    const AutoplayReport& r = driver.reports()[0];
    ASSERT_TRUE(r.completed) << r.problem;
    const int reward = MissionDescription::rewards[static_cast<size_t>(e.level)];
    EXPECT_EQ(r.coins, e.duringPlay + e.endScore + reward);
    EXPECT_EQ(r.coins, MissionDescription::paysInAll[static_cast<size_t>(e.level)])
        << "the level's card says what it pays";
    EXPECT_EQ(Prefs::GetInt(Level_Manager::money, 0), 50 + e.duringPlay + e.endScore + reward);
    EXPECT_EQ(Prefs::GetInt("unlockedlevel", 0), e.level + 2);
    // A person gets at least twice the time the driver needs.
    const Level_Manager* lm = Level_Manager::instance();
    ASSERT_NE(lm, nullptr);
    EXPECT_LT(r.seconds * 2, lm->env_Objects[static_cast<size_t>(e.level)].levelTime);
    ASSERT_NE(Level_Changer::instance(), nullptr);
    EXPECT_EQ(Time::timeScale, 0) << "the complete panel holds the game";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelAutoplayTest, ::testing::ValuesIn(kExpected),
                         [](const auto& paramInfo) {
                             return "Level" + std::to_string(paramInfo.param.level);
                         });

class SlowFrameAutoplayTest : public HeadlessGame,
                              public ::testing::WithParamInterface<std::tuple<Expected, float>> {};

// At a third of a second a frame or slower (a stalled or very slow machine), a level plays as it
// does at 60 frames a second: the fields are worked to the end and the same coins are paid.
TEST_P(SlowFrameAutoplayTest, CompletesWithTheSameCoins) {
    const auto [e, frameTime] = GetParam();
    ApplyFirstRunDefaults();
    Prefs::SetInt("unlockedlevel", e.level + 1);
    Level_Manager::levels = e.level;
    ASSERT_TRUE(engine.scenes().LoadSceneNow(SceneNames::Gameplay));

    Autoplay driver(kLevels, e.level);
    ASSERT_TRUE(PlayAt(driver, frameTime, 3 * 600));
    ASSERT_EQ(driver.reports().size(), 1u);
    const AutoplayReport& r = driver.reports()[0];
    ASSERT_TRUE(r.completed) << r.problem;
    const int reward = MissionDescription::rewards[static_cast<size_t>(e.level)];
    EXPECT_EQ(r.coins, e.duringPlay + e.endScore + reward);
    EXPECT_EQ(Prefs::GetInt("unlockedlevel", 0), e.level + 2);
}

INSTANTIATE_TEST_SUITE_P(FieldAndLongLevels, SlowFrameAutoplayTest,
                         ::testing::Combine(::testing::Values(kExpected[0], kExpected[5],
                                                              kExpected[9]),
                                            ::testing::Values(0.34f, 0.5f, 1.0f)),
                         [](const auto& tested) {
                             const int ms =
                                 static_cast<int>(std::get<1>(tested.param) * 1000 + 0.5f);
                             return "Level" + std::to_string(std::get<0>(tested.param).level) +
                                    "At" + std::to_string(ms) + "ms";
                         });

class CityAutoplayTest : public HeadlessGame {};

// The town delivery: hitch the trolley, drive it to the market; the level's reward follows.
TEST_F(CityAutoplayTest, DeliversTheTrolleyToTheMarket) {
    ApplyFirstRunDefaults();
    Level_Manager::levels = 2;
    ASSERT_TRUE(engine.scenes().LoadSceneNow(SceneNames::Gameplay_city));
    Autoplay driver(kLevels, 2);
    ASSERT_TRUE(Play(driver, 60 * 300));
    ASSERT_EQ(driver.reports().size(), 1u);
    ASSERT_TRUE(driver.reports()[0].completed) << driver.reports()[0].problem;
    EXPECT_EQ(driver.reports()[0].coins, 200 + MissionDescription::rewards[2]);
}

class RaceAutoplayTest : public HeadlessGame {};

// The legacy title menu's PLAY, then the checkpoint race driven gate after gate to its finish.
TEST_F(RaceAutoplayTest, DrivesTheRaceThroughItsCheckpoints) {
    Prefs::SetInt("Levels", 3);
    ASSERT_TRUE(engine.scenes().LoadSceneNow(content::kLegacyMenuScene));
    Autoplay driver(kLevels, 0);
    ASSERT_TRUE(Play(driver, 60 * 200));
    ASSERT_EQ(driver.reports().size(), 1u);
    const AutoplayReport& r = driver.reports()[0];
    EXPECT_TRUE(r.completed) << r.problem;
    EXPECT_EQ(r.level, 3);
    EXPECT_EQ(Prefs::GetInt("chk", -1), 0) << "every gate counted off";
}

enum class Leave { Restart, Next, Menu };

class LeaveMidLevelTest : public HeadlessGame,
                          public ::testing::WithParamInterface<std::tuple<int, Leave>> {};

// Halfway through a level (with a zone waiting where the level has one), the player leaves:
// the old scene goes without a crash and the new one opens.
TEST_P(LeaveMidLevelTest, LeavesCleanly) {
    const auto [level, leave] = GetParam();
    ApplyFirstRunDefaults();
    Level_Manager::levels = level;
    ASSERT_TRUE(engine.scenes().LoadSceneNow(SceneNames::Gameplay));
    Autoplay driver(kLevels, level);
    InputFeed& feed = InputSystem::Current()->feed();
    // Play until a zone waits, or for 20 s of game time.
    bool zoneWaiting = false;
    for (int i = 0; i < 60 * 120 && !zoneWaiting; ++i) {
        ASSERT_TRUE(driver.BeforeFrame(feed, kFrame));
        engine.Step(kFrame);
        for (auto* z : FindObjectsOfType<DetectTriggerTag>()) {
            zoneWaiting = zoneWaiting || (z->object().activeInHierarchy() && !z->done);
        }
        if (Time::timeScale > 0 && Time::timeSinceLevelLoad > 20) {
            break;
        }
    }
    Level_Changer* lc = Level_Changer::instance();
    ASSERT_NE(lc, nullptr);
    switch (leave) {
        case Leave::Restart:
            lc->OnRestartClick(true);
            break;
        case Leave::Next:
            lc->OnNextCLilck();
            break;
        case Leave::Menu:
            lc->OnMainMenuClick(true);
            break;
    }
    engine.RunFrames(60 * 8, kFrame);
    if (leave == Leave::Menu) {
        EXPECT_EQ(engine.scenes().active().name(), SceneNames::MainMenu);
    } else {
        EXPECT_EQ(engine.scenes().active().name(), SceneNames::Gameplay);
        ASSERT_NE(Level_Changer::instance(), nullptr);
        EXPECT_NE(Level_Changer::instance(), lc);
        EXPECT_EQ(Level_Manager::levels, leave == Leave::Next ? std::min(level + 1, 9) : level);
    }
}

std::string LeaveName(const ::testing::TestParamInfo<std::tuple<int, Leave>>& info) {
    static const char* const kNames[] = {"Restart", "Next", "Menu"};
    return "Level" + std::to_string(std::get<0>(info.param)) +
           kNames[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LeaveMidLevelTest,
                         ::testing::Combine(::testing::Range(0, 10),
                                            ::testing::Values(Leave::Restart, Leave::Next,
                                                              Leave::Menu)),
                         LeaveName);

}  // namespace
}  // namespace furrow
