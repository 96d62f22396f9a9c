// The level's rules in the game's own scenes, headless: what each level says it is about and
// what it pays, coins that count only when a level is completed, the level frame's other
// entries (a second failure entry, the rewarded-video hook, a level by index) and the menu's
// older weapon step.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "app/Autoplay.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/EngineServices.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/frontend/FirstRunDefaults.h"
#include "game/frontend/UI_Handler.h"
#include "game/level/Level_Changer.h"
#include "game/level/Level_Manager.h"
#include "game/level/MissionDescription.h"
#include "game/level/SceneNames.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

// Plays the gameplay and menu scenes frame by frame with preferences held in memory, and checks
// what the player sees and what is saved. OpenLevel stores the level number in a static, loads the
// scene and steps one frame. From there a test either lets an Autoplay driver feed the input or
// calls the Level_Changer entries itself. Results are read back from panels, texts, preferences,
// the captured log and Time::timeScale. A scene load brings a new Level_Changer, so tests fetch
// the instance again after a restart or a load.
const std::filesystem::path kLevels = std::filesystem::path(FURROW_SOURCE_DIR) / "content/levels";
using test::kFrame;

// Positions in Level_Changer::panels. They must follow the order in which the gameplay scene fills
// that list, because Showing indexes it with them directly.
constexpr size_t kFailedPanel = 1;
constexpr size_t kCompletePanel = 2;
constexpr size_t kObjectivePanel = 3;
constexpr size_t kHelpPanel = 4;

class LevelRules : public ::testing::Test {
protected:
    LevelRules() {
        InstallEngineServices(engine);
        content::FarmSounds sounds;
        // A silent clip gives the scenes their music without a sound file, so the failure test can
        // check that the music is still playing.
        sounds.music = AudioClip::Silence("music", 30);
        content::RegisterScenes(engine.scenes(), sounds, kLevels);
        ApplyFirstRunDefaults();
    }
    // The time scale is static and outlives the engine. A test that ends behind a panel leaves it
    // at 0, and without this the next test in the process would start with time stopped.
    ~LevelRules() override { Time::timeScale = 1; }

    // The level number has to be set before the load, because the scene opens whichever level the
    // static names. It goes straight to the scene, so a level can be opened whatever
    // "unlockedlevel" says. The returned reference serves until the next scene change.
    Level_Changer& OpenLevel(int level) {
        Level_Manager::levels = level;
        EXPECT_TRUE(engine.scenes().LoadSceneNow(SceneNames::Gameplay));
        engine.Step(kFrame);
        return *Level_Changer::instance();
    }
    // Runs the driver until `done` holds or it stops; false when `done` never held.
    bool PlayUntil(Autoplay& driver, const std::function<bool()>& done, int maxFrames = 60 * 600) {
        InputFeed& feed = InputSystem::Current()->feed();
        // The condition is tested before each frame, so one that already holds costs no frame. The
        // default limit is 36000 frames, ten minutes at 60 frames a second.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            if (!driver.BeforeFrame(feed, kFrame)) {
                break;
            }
            engine.Step(kFrame);
        }
        // Asked once more because the loop may also have ended on the frame limit or because the
        // driver stopped.
        return done();
    }
    // Expects the level to be open already. The condition never holds, so the run ends when the
    // driver stops or the frames run out, and PlayUntil's result is ignored. Success comes from
    // the driver instead, with exactly one report, so a second played level would count as a
    // failure.
    bool PlayToTheEnd(int level) {
        Autoplay driver(kLevels, level);
        PlayUntil(driver, [] { return false; });
        return driver.Succeeded() && driver.reports().size() == 1;
    }
    static bool Showing(const Level_Changer& lc, size_t panel) {
        return lc.panels[panel]->activeSelf();
    }
    // Presses OK on the objective panel and steps a frame. Until then the game is held at time
    // scale 0; afterwards it runs at 1 with the panel closed.
    void Confirm(Level_Changer& lc) {
        lc.OK_run(lc.panels[kObjectivePanel].Get());
        engine.Step(kFrame);
    }
    // Pads to four digits as the game's reward figures do: 900 becomes "0900" and 2100 stays as it
    // is. Sixteen characters hold any 32-bit int with its sign and terminator.
    static std::string Four(int value) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d", value);
        return buf;
    }

    test::ScopedMemoryPrefs prefs;
    Engine engine;
    LogCapture log;
};

// --- One objective per level, and what it pays -------------------------------------------

struct Mission {
    int level;
    const char* objective;
    int paysInAll;
};
// Written out here instead of being read from MissionDescription, so a changed text or amount
// there shows up as a mismatch. The amount covers play, end and reward together: for level 0 the
// autoplay test expects 200 during play and 500 at the end, which leaves a reward of 200 to make
// 900.
constexpr Mission kMissions[] = {
    {0, "Clear the wheat field with the land clearer", 900},
    {1, "Plough the field to prepare it for sowing", 1000},
    {2, "It's time to sow the wheat field", 1100},
    {3, "Water the wheat and corn fields", 1200},
    {4, "Spray the wheat field against pests", 1200},
    {5, "Harvest the wheat field with the wheat harvester", 1600},
    {6, "Sell the grain at the market in town", 1200},
    {7, "Clear the corn field", 900},
    {8, "Harvest both the wheat and the corn", 1000},
    {9, "Harvest the corn field and deliver the corn to the market in town", 2100},
};

TEST_F(LevelRules, EachLevelStatesOneObjectiveAndWhatItPaysOnItsPanelAndItsCard) {
    ASSERT_TRUE(engine.scenes().LoadSceneNow(SceneNames::MainMenu));
    engine.Step(kFrame);
    const UI_Handler* menu = FindObjectOfType<UI_Handler>();
    ASSERT_NE(menu, nullptr);
    // Must hold before the loop below uses the level numbers as indices into the cards.
    ASSERT_EQ(menu->LevelImages.size(), std::size(kMissions));
    for (const Mission& m : kMissions) {
        SCOPED_TRACE(m.objective);
        const Transform& card = menu->LevelImages[static_cast<size_t>(m.level)]->transform();
        EXPECT_EQ(card.Find("Task")->object().GetComponent<Text>()->text, m.objective);
        EXPECT_EQ(card.Find("Reward")->object().GetComponent<Text>()->text,
                  "REWARD " + Four(m.paysInAll));
    }

    for (const Mission& m : kMissions) {
        SCOPED_TRACE(m.objective);
        Level_Changer& lc = OpenLevel(m.level);
        ASSERT_TRUE(Showing(lc, kObjectivePanel));
        EXPECT_EQ(lc.objectiveText->text, m.objective);
        const auto* shown = lc.panels[kObjectivePanel]->GetComponent<MissionDescription>();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->reward->text, Four(m.paysInAll));
    }
}

// --- Coins count when the level is completed ----------------------------------------------

enum class Out { Restart, Menu, TimeUp };

class CoinsOnTheWay : public LevelRules, public ::testing::WithParamInterface<Out> {};

// Level 0 pays 100 for the hitch: any way out but completion forfeits it, and a completion
// afterwards pays the level exactly once.
TEST_P(CoinsOnTheWay, AreForfeitedByEveryWayOutButCompletion) {
    // A pointer, not a reference, because the ways out below replace the scene and lc is then set
    // to the new instance.
    Level_Changer* lc = &OpenLevel(0);
    {
        // The driver goes no further than the first coins. After this block nobody drives, and
        // PlayToTheEnd later starts with a driver of its own.
        Autoplay driver(kLevels, 0);
        ASSERT_TRUE(PlayUntil(driver, [&] { return lc->pendingCoins() > 0; }));
    }
    EXPECT_EQ(lc->pendingCoins(), 100);
    // The figure counts up to the amount over a second.
    for (int i = 0; i < 70; ++i) {
        // Seventy frames are about 1.17 s at 60 frames a second, enough for the figure to finish
        // counting.
        engine.Step(kFrame);
    }
    EXPECT_EQ(lc->pendingText->text, "+0100");
    // The fallback of -1 tells a balance of zero from a key that was never written.
    EXPECT_EQ(Prefs::GetInt(Level_Manager::money, -1), 0) << "held, not banked";

    switch (GetParam()) {
        case Out::Restart:
            // With false the new scene is in place after a single step; the autoplay test passes
            // true and allows eight seconds of frames.
            lc->OnRestartClick(false);
            engine.Step(kFrame);
            break;
        case Out::Menu:
            lc->OnMainMenuClick(false);
            engine.Step(kFrame);
            ASSERT_EQ(engine.scenes().active().name(), SceneNames::MainMenu);
            // Opens level 0 again so that all three ways out meet below in a fresh level 0.
            OpenLevel(0);
            break;
        case Out::TimeUp:
            // With no input the level's clock runs out by itself. The limit is 24000 frames, 400 s
            // at 60 frames a second, and the loop stops as soon as the failed panel shows.
            for (int i = 0; i < 60 * 400 && !Showing(*lc, kFailedPanel); ++i) {
                engine.Step(kFrame);
            }
            ASSERT_TRUE(Showing(*lc, kFailedPanel));
            EXPECT_EQ(lc->pendingText->text, "");
            EXPECT_EQ(Prefs::GetInt(Level_Manager::money, -1), 0);
            lc->OnRestartClick(false);
            engine.Step(kFrame);
            break;
    }
    lc = Level_Changer::instance();
    ASSERT_NE(lc, nullptr);
    EXPECT_EQ(lc->pendingCoins(), 0);
    EXPECT_EQ(Prefs::GetInt(Level_Manager::money, -1), 0);

    ASSERT_TRUE(PlayToTheEnd(0));
    // Level 0 pays 900 in all. Had the forfeited 100 been carried over, the balance would read
    // 1000.
    EXPECT_EQ(Prefs::GetInt(Level_Manager::money, -1), MissionDescription::paysInAll[0]);
    EXPECT_EQ(Prefs::GetInt("unlockedlevel", 0), 2);
}

// The names are picked by enumerator value, so their order must match Out, and a new way out needs
// a name here too.
std::string OutName(const ::testing::TestParamInfo<Out>& paramInfo) {
    static const char* const kNames[] = {"Restart", "Menu", "TimeUp"};
    return kNames[static_cast<int>(paramInfo.param)];
}

INSTANTIATE_TEST_SUITE_P(Level0, CoinsOnTheWay,
                         ::testing::Values(Out::Restart, Out::Menu, Out::TimeUp), OutName);

// A balance near the top of the saved 32-bit range stops there instead of wrapping round to
// a large debt, and the next level still opens.
TEST_F(LevelRules, ALevelsPayStopsAtTheTopOfTheSavedRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    const int pays = MissionDescription::paysInAll[0];
    struct Case {
        int before, after;
    };
    // With a pay of 900 the first case ends at 1150. The second lands exactly on the maximum
    // without being cut, the third would pass it by 850 and stops there, and the last has no room
    // at all.
    for (const Case& k : {Case{250, 250 + pays}, Case{kMax - pays, kMax}, Case{kMax - 50, kMax},
                          Case{kMax, kMax}}) {
        SCOPED_TRACE(k.before);
        Prefs::SetInt(Level_Manager::money, k.before);
        // Set back in each round, since the round before raised it to 2 and would otherwise
        // satisfy the check below.
        Prefs::SetInt("unlockedlevel", 1);
        OpenLevel(0);
        ASSERT_TRUE(PlayToTheEnd(0));
        EXPECT_EQ(Prefs::GetInt(Level_Manager::money, -1), k.after);
        EXPECT_EQ(Prefs::GetInt("unlockedlevel", 0), 2);
    }
}

// --- The level frame's other entries -------------------------------------------------------

// The second failure entry shows the failed panel with its scenario and holds the game, but
// neither fades, stops the music nor opens the help panel; the coins on the way are lost.
TEST_F(LevelRules, LevelFailedShowsItsScenarioAndHoldsTheGame) {
    // A scenario of -1 matches no index, so no scenario picture may show; 0 and 1 must show their
    // own and no other.
    for (int scenario : {-1, 0, 1}) {
        SCOPED_TRACE(scenario);
        Level_Changer& lc = OpenLevel(0);
        Confirm(lc);
        const SceneObject* bgm = Level_Manager::instance()->audio->BGMusic.Get();
        AudioSource* music = bgm ? bgm->GetComponent<AudioSource>() : nullptr;
        ASSERT_NE(music, nullptr);
        ASSERT_TRUE(music->isPlaying());
        // Puts coins on the way first, so that the zero expected after the failure proves they
        // were dropped.
        lc.UpdateScore(100);
        // Drops the lines written while the level opened, so the count of one belongs to
        // LevelFailed alone.
        log.Clear();

        lc.LevelFailed(scenario);
        EXPECT_TRUE(Showing(lc, kFailedPanel));
        EXPECT_FALSE(Showing(lc, kCompletePanel));
        EXPECT_FALSE(Showing(lc, kHelpPanel));
        for (size_t i = 0; i < lc.LevelFailedScenerios.size(); ++i) {
            EXPECT_EQ(lc.LevelFailedScenerios[i]->activeSelf(), static_cast<int>(i) == scenario)
                << "scenario " << i;
        }
        EXPECT_EQ(Time::timeScale, 0);
        EXPECT_EQ(log.Count("Level Failed"), 1);
        EXPECT_FALSE(log.Contains("Level Ended"));
        EXPECT_TRUE(music->isPlaying());
        EXPECT_EQ(lc.pendingCoins(), 0);

        // The failure stands: a completion arriving later pays nothing.
        lc.LevelCompleted(500, true, -1);
        EXPECT_FALSE(Showing(lc, kCompletePanel));
        EXPECT_EQ(Prefs::GetInt(Level_Manager::money, -1), 0);
    }
}

TEST_F(LevelRules, CompleteMethodOnlyWritesItsLine) {
    struct Case {
        bool complete;
        const char* line;
        const char* notLine;
    };
    for (const Case& k :
         {Case{true, "Rewarded", "Rewarded One "}, Case{false, "Rewarded One ", "Rewarded"}}) {
        SCOPED_TRACE(k.line);
        Level_Changer& lc = OpenLevel(3);
        Confirm(lc);
        log.Clear();
        lc.CompleteMethod(k.complete);
        // Compares the whole log, so any further line fails the test. The trailing space in
        // "Rewarded One " is part of the text.
        EXPECT_EQ(log.Lines(), std::vector<std::string>{k.line});
        // Count has to match whole lines here, because "Rewarded" is also the beginning of the
        // other line.
        EXPECT_EQ(log.Count(k.notLine), 0);
        EXPECT_EQ(Time::timeScale, 1);
        for (size_t p = 0; p < lc.panels.size(); ++p) {
            EXPECT_FALSE(Showing(lc, p)) << "panel " << p;
        }
        EXPECT_EQ(Prefs::GetInt(Level_Manager::money, -1), 0);
    }
}

TEST_F(LevelRules, LoadLevelByIndexOpensThatLevelBehindItsObjectivePanel) {
    // The first, a middle and the last level. The start is level 2, which is none of them, so the
    // level number has to change in each round.
    for (int target : {0, 4, 9}) {
        SCOPED_TRACE(target);
        Level_Changer& from = OpenLevel(2);
        Confirm(from);
        from.LoadLevel(target);
        engine.Step(kFrame);
        engine.Step(kFrame);
        ASSERT_EQ(engine.scenes().active().name(), SceneNames::Gameplay);
        EXPECT_EQ(Level_Manager::levels, target);
        Level_Changer* now = Level_Changer::instance();
        ASSERT_NE(now, nullptr);
        // Both levels use the same scene name, so a different Level_Changer is what shows that the
        // scene was really loaded again.
        ASSERT_NE(now, &from);
        const Level_Manager& lm = *Level_Manager::instance();
        for (size_t i = 0; i < lm.env_Objects.size(); ++i) {
            EXPECT_EQ(lm.env_Objects[i].EnvObject->activeSelf(), static_cast<int>(i) == target)
                << "environment " << i;
        }
        EXPECT_TRUE(Showing(*now, kObjectivePanel));
        EXPECT_EQ(now->objectiveText->text,
                  MissionDescription::Objective_Text[static_cast<size_t>(target)]);
        EXPECT_EQ(Time::timeScale, 0);
    }
}

// --- The menu's older weapon step ----------------------------------------------------------

// The weapon step is in the menu scene but reached from none of its buttons; its lock panel
// and OK behave as they always have.
TEST_F(LevelRules, TheOlderWeaponStepLocksAndItsOkShowsTheStepsShowcase) {
    // One way into the lock panel and what must be visible at the end. The last three flags are
    // read after OK, or straight after the selection when the weapon is unlocked and no lock
    // appears.
    struct Case {
        const char* name;
        size_t openPanel;  // 0 home, 2 vehicles, 3 weapons
        bool weaponUnlocked;
        bool characterShown, weaponShown, loading;
    };
    for (const Case& k : {
             Case{"locked weapon", 3, false, false, true, false},
             Case{"unlocked weapon", 3, true, false, false, true},
             Case{"lock over the vehicles", 2, false, true, false, false},
             Case{"lock over the home panel", 0, false, false, false, false},
         }) {
        SCOPED_TRACE(k.name);
        // Weapon 0 is the one selected, so the unlock key written next must be that of index 0.
        // Both are set before the menu loads.
        Level_Manager::weapons = 0;
        Prefs::SetInt(UI_Handler::UnlockedWeapons[0], k.weaponUnlocked ? 1 : 0);
        ASSERT_TRUE(engine.scenes().LoadSceneNow(SceneNames::MainMenu));
        engine.Step(kFrame);
        UI_Handler& menu = *FindObjectOfType<UI_Handler>();
        for (size_t p = 0; p < menu.UI.size(); ++p) {
            menu.UI[p]->SetActive(p == k.openPanel);
        }
        // Both showcases start hidden, so one that is visible at the end was shown by the calls
        // below.
        menu.soldierCharacter->SetActive(false);
        menu.soldierWeapon->SetActive(false);

        SceneObject& lock = *menu.weaponlockPanel;
        if (k.openPanel == 3) {
            menu.soldierWeapon->SetActive(true);
            // A locked weapon opens the lock and leaves panel 3 open beneath it; an unlocked one
            // closes panel 3 and goes on to the loading image. The weapon showcase is hidden
            // either way.
            menu.OnWeaponSelect();
            EXPECT_EQ(lock.activeSelf(), !k.weaponUnlocked);
            EXPECT_FALSE(menu.soldierWeapon->activeSelf());
            EXPECT_EQ(menu.UI[3]->activeSelf(), !k.weaponUnlocked);
        } else {
            // The selection belongs to the weapon panel, so over the other panels the lock is
            // opened by hand.
            lock.SetActive(true);
        }
        if (lock.activeSelf()) {
            // OK closes the panel it is given, then the step still open beneath decides the
            // showcase: the weapon for panel 3, the character for panel 2, neither for the home
            // panel.
            menu.OnOk_Click(&lock);
            EXPECT_FALSE(lock.activeSelf());
        }
        EXPECT_EQ(menu.soldierCharacter->activeSelf(), k.characterShown);
        EXPECT_EQ(menu.soldierWeapon->activeSelf(), k.weaponShown);
        EXPECT_EQ(menu.loadingImage->activeSelf(), k.loading);
    }
}

}  // namespace
}  // namespace furrow
