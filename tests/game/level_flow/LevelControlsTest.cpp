// The level's buttons: pause, resume, help, next, restart, main menu and review, with the
// advert calls they make.

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/level/Level_Changer.h"
#include "game/level/Level_Manager.h"
#include "tests/game/level_flow/LevelFlowScene.h"

namespace furrow::test {
namespace {

using Strings = std::vector<std::string>;

using LevelControls = LevelFlowScene;

// The scale 0.3 tells a restored value from a fixed 1: the second press must bring back what the
// first one found, not full speed. Panel 0 is the pause panel, and the mask and the music follow
// it both ways.
TEST_F(LevelControls, PauseTwiceRestoresTheTimeScaleItFound) {
    FillAdverts();
    for (float running : {1.0f, 0.3f}) {
        SCOPED_TRACE(running);
        Level_Changer& c = Load();
        Confirm();
        // Set after Confirm, which itself leaves the scale at 1, so that the pause press finds
        // this value.
        Time::timeScale = running;
        ads->ClearCalls();

        Press([&c] { c.OnPauseClick(); });
        EXPECT_TRUE(Panel(0).activeSelf());
        EXPECT_TRUE(c.mask->activeSelf());
        EXPECT_EQ(Time::timeScale, 0);
        EXPECT_FALSE(Music()->isPlaying());

        Press([&c] { c.OnPauseClick(); });
        EXPECT_FALSE(Panel(0).activeSelf());
        EXPECT_FALSE(c.mask->activeSelf());
        EXPECT_EQ(Time::timeScale, running);
        EXPECT_TRUE(Music()->isPlaying());

        // Each press asks for an interstitial; the next one loads while it shows.
        EXPECT_EQ(
            ads->calls(),
            (Strings{"Show interstitial unit/interstitial", "CreateInterstitial unit/interstitial",
                     "Load interstitial unit/interstitial", "Show interstitial unit/interstitial",
                     "CreateInterstitial unit/interstitial",
                     "Load interstitial unit/interstitial"}));
    }
}

// Unlike a second pause press, which would return to 0.3 here, resume goes to 1.
TEST_F(LevelControls, ResumeRunsAtFullSpeedWhateverWasSaved) {
    Level_Changer& c = Load();
    Confirm();
    Time::timeScale = 0.3f;
    Press([&c] { c.OnPauseClick(); });
    Press([&c] { c.OnResumeClick(); });
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(Panel(0).activeSelf());
    EXPECT_FALSE(c.mask->activeSelf());
    EXPECT_TRUE(Music()->isPlaying());
}

TEST_F(LevelControls, InterstitialFallsBackOnlyWhenTheServiceHasNone) {
    // The service never fills; the fallback network is ready with one of its own.
    fallbackAds->loads = FakeAdService::Answer::Succeed;
    Level_Changer& c = Load();
    Confirm();
    ads->ClearCalls();
    fallbackAds->ClearCalls();
    Press([&c] { c.OnPauseClick(); });
    // With nothing loaded, the service gets no show call, and the press does not ask it for a new
    // load either.
    EXPECT_EQ(ads->calls(), Strings{});
    ASSERT_FALSE(fallbackAds->calls().empty());
    EXPECT_EQ(fallbackAds->calls().front(), "Show interstitial Interstitial");
    EXPECT_TRUE(Panel(0).activeSelf());
}

TEST_F(LevelControls, HelpTogglesTheHelpPanel) {
    Level_Changer& c = Load();
    Confirm();
    Press([&c] { c.OnHelpClick(); });
    EXPECT_TRUE(Panel(4).activeSelf());
    EXPECT_TRUE(c.mask->activeSelf());
    EXPECT_EQ(Time::timeScale, 0);
    Press([&c] { c.OnHelpClick(); });
    EXPECT_FALSE(Panel(4).activeSelf());
    EXPECT_FALSE(c.mask->activeSelf());
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(LevelControls, NextButtonStopsAtTheLastLevel) {
    struct Case {
        int level;
        bool nextShown;
        int levelAfterNext;
    };
    // Indices run from 0 to 9: from 8 the button moves on to 9, while at 9 it is hidden and a
    // click made anyway leaves the index at 9.
    for (const Case& k : {Case{0, true, 1}, Case{8, true, 9}, Case{9, false, 9}}) {
        SCOPED_TRACE(k.level);
        Level_Manager::levels = k.level;
        Level_Changer& c = Load();
        EXPECT_EQ(c.Next->activeSelf(), k.nextShown);
        // No frame follows the call, so the index must change within the click itself.
        c.OnNextCLilck();
        EXPECT_EQ(Level_Manager::levels, k.levelAfterNext);
    }
}

TEST_F(LevelControls, RestartAndMainMenuLoadTheirScenesAfterTheirAdverts) {
    FillAdverts();
    struct Case {
        bool toMenu;
        bool ad;
        const char* scene;
        Strings adCalls;
        const char* line;
    };
    // The same list serves both values of ad: the flag decides whether a line is logged, not which
    // advert calls are made.
    const Strings interstitial = {"Show interstitial unit/interstitial",
                                  "CreateInterstitial unit/interstitial",
                                  "Load interstitial unit/interstitial"};
    Strings toMenu = interstitial;
    // Leaving for the menu also takes the banner down, after the interstitial calls; a restart
    // makes no banner call.
    toMenu.push_back("Destroy banner unit/banner");
    for (const Case& k : {Case{false, true, "Gameplay", interstitial, "Restart Add"},
                          Case{false, false, "Gameplay", interstitial, nullptr},
                          Case{true, true, "MainMenu 1", toMenu, "MainMenu Add"},
                          Case{true, false, "MainMenu 1", toMenu, nullptr}}) {
        SCOPED_TRACE(testing::Message() << k.scene << " ad=" << k.ad);
        Level_Manager::levels = 6;
        Level_Changer& c = Load();
        Confirm();
        c.LevelCompleted(0, false, -1);
        // Taken after Load, so a restart shows as exactly one more build and the menu as none.
        const int builds = gameplayBuilds;
        ads->ClearCalls();
        log.Clear();

        if (k.toMenu) {
            c.OnMainMenuClick(k.ad);
        } else {
            c.OnRestartClick(k.ad);
        }
        // Compared before the frame is stepped: the advert calls belong to the click and come
        // ahead of the scene change.
        EXPECT_EQ(ads->calls(), k.adCalls);
        EXPECT_EQ(log.Contains("Restart Add") || log.Contains("MainMenu Add"), k.line != nullptr);
        if (k.line) {
            EXPECT_TRUE(log.Contains(k.line));
        }
        engine.Step(kFrame);
        EXPECT_EQ(ActiveScene(), k.scene);
        EXPECT_EQ(gameplayBuilds, builds + (k.toMenu ? 0 : 1));
        EXPECT_EQ(Level_Manager::levels, 6);
    }
}

TEST_F(LevelControls, ReviewMarksTheGameRatedAndOpensOnlyAConfiguredPage) {
    Strings opened;
    // The opener refers to a local of this test, so it must not outlive the fixture, whose
    // destructor clears it.
    Application::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    for (const char* address : {"", "https://example.org/review"}) {
        SCOPED_TRACE(address);
        opened.clear();
        // Without the key, Load writes "no", so the "yes" found later can only come from the
        // click, in the second round too.
        store.DeleteKey("israted");
        Level_Changer::reviewPageURL = address;
        Level_Changer& c = Load();
        EXPECT_EQ(Prefs::GetString("israted"), "no");
        c.OnReview_Cick();
        EXPECT_EQ(Prefs::GetString("israted"), "yes");
        // The first character of an empty address is its terminating zero, so that round expects
        // no page at all, though the game is still marked as rated.
        EXPECT_EQ(opened, *address ? Strings{address} : Strings{});
    }
}

}  // namespace
}  // namespace furrow::test
