// The main menu: first-run state, level and vehicle selection, settings, privacy, quitting
// and the loading screen.

#include <cmath>

#include "engine/ads/FakeAdService.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/ads/AdManager.h"
#include "game/camera/CameraController.h"
#include "game/frontend/UI_Handler.h"
#include "game/level/Level_Manager.h"
#include "tests/game/frontend/MenuScene.h"

namespace furrow::test {
namespace {

using MainMenu = MenuScene;

// The store starts without progress, so the values read back here were written by the menu itself.
// The checks cover keys the start creates, keys it leaves absent, and the screen before the
// privacy question is answered.
TEST_F(MainMenu, FirstStartShapesTheSavedStateAndShowsThePrivacyPanel) {
    UI_Handler& menu = Open();
    EXPECT_EQ(store.GetInt("money", -1), 0);
    EXPECT_EQ(store.GetInt("unlockedlevel"), 1);
    EXPECT_EQ(store.GetInt("c1"), 1);
    EXPECT_TRUE(store.HasKey("soundStatus"));
    EXPECT_EQ(store.GetInt("soundStatus", -1), 0);
    EXPECT_TRUE(store.HasKey("controlUsed"));
    // Starting must not grant or answer anything by itself: "c2" is the key the bought-vehicle
    // test uses to unlock vehicle 1, and "Abc" records a yes to the privacy panel.
    for (const char* absent : {"c2", "c3", "c4", "w1", "w2", "w3", "w4", "Abc"}) {
        EXPECT_FALSE(store.HasKey(absent)) << absent;
    }
    for (const Ref<Text>& label : menu.moneyText) {
        EXPECT_EQ(label->text, "0000");
    }
    EXPECT_EQ(ShownPanel(), 0);
    EXPECT_FALSE(menu.exitDialog->activeSelf());
    EXPECT_FALSE(menu.loadingImage->activeSelf());
    EXPECT_TRUE(menu.Privicy_penal->activeSelf());
    EXPECT_EQ(CallsStartingWith("CreateBanner"), 0) << "no top banner before the privacy answer";
    // A stored soundStatus of 0 means audible and 1 means muted, so the 0 written above goes with
    // full volume and the sound-on icon.
    EXPECT_EQ(AudioListener::volume, 1.0f);
    EXPECT_EQ(menu.Drag->sprite, dragOn);
    EXPECT_EQ(menu.Tilt->sprite, tiltOff);
    EXPECT_TRUE(menu.soundOn->activeSelf());
    EXPECT_FALSE(menu.soundOff->activeSelf());
}

TEST_F(MainMenu, StartKeepsProgressAndShowsTheBannerOnceThePrivacyPanelWasAccepted) {
    // These go in before Open because the menu reads them as it starts. Money is shown padded to
    // four digits, so 25 becomes "0025".
    store.SetInt("money", 25);
    store.SetInt("unlockedlevel", 4);
    store.SetInt("Abc", 1);
    UI_Handler& menu = Open();
    EXPECT_EQ(store.GetInt("unlockedlevel"), 4);
    EXPECT_EQ(menu.moneyText[0]->text, "0025");
    EXPECT_FALSE(menu.Privicy_penal->activeSelf());
    EXPECT_EQ(CallsStartingWith("CreateBanner unit/banner"), 1);
}

// An "unlockedlevel" below 0 used to lock every level for good: only 0 was repaired.
TEST_F(MainMenu, SavedProgressOutOfItsRangeIsRepairedAtStart) {
    store.SetInt("unlockedlevel", -3);
    store.SetInt("money", -50);
    // Each bad value moves to the nearest allowed one: -3 becomes level 1, -50 coins become 0 and
    // a flag of 5 becomes 1.
    store.SetInt("c2", 5);
    store.SetInt("Abc", 1);
    UI_Handler& menu = Open();
    EXPECT_EQ(store.GetInt("unlockedlevel"), 1);
    EXPECT_EQ(store.GetInt("money", -1), 0);
    EXPECT_EQ(store.GetInt("c2"), 1);
    EXPECT_EQ(menu.moneyText[0]->text, "0000");
}

TEST_F(MainMenu, AMoneyOfMinusOneReadsAsAbsent) {
    store.SetInt("money", -1);
    Open();
    // The fallback of 7 keeps three outcomes apart: -1 would mean the start left the value alone,
    // 7 that the key was gone, and 0 that it was written anew.
    EXPECT_EQ(store.GetInt("money", 7), 0);
}

TEST_F(MainMenu, AcceptingThePrivacyPanelStoresItAndAsksForTheBanner) {
    UI_Handler& menu = Open();
    Press([&] { menu.AcceptPrivicy(); });
    EXPECT_FALSE(menu.Privicy_penal->activeSelf());
    EXPECT_EQ(store.GetInt("Abc"), 1);
    EXPECT_EQ(CallsStartingWith("CreateBanner unit/banner"), 1);
}

TEST_F(MainMenu, LevelSelectionOpensDirectlyWhenAskedOnce) {
    // The flag is static, so it outlives the scene load and can carry a request into the menu. The
    // start must clear it, or the next visit to the menu would skip panel 0 as well.
    Level_Manager::levelslection = true;
    Open();
    EXPECT_EQ(ShownPanel(), 1);
    EXPECT_FALSE(Level_Manager::levelslection);
}

TEST_F(MainMenu, LevelArrowsCycleThroughAllTenLevels) {
    struct Case {
        int from, step, expected;
    };
    UI_Handler& menu = Open();
    // The step wraps modulo ten in both directions and also pulls in a start value outside 0 to 9:
    // 9 + 1 gives 0, 0 - 1 gives 9, and 12 + 1 = 13 gives 3.
    for (const Case& c :
         {Case{4, 1, 5}, Case{5, 1, 6}, Case{9, 1, 0}, Case{0, -1, 9}, Case{7, 1, 8}, Case{2, 1, 3},
          Case{3, -1, 2}, Case{-1, 1, 0}, Case{12, 1, 3}}) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.step);
        Level_Manager::levels = c.from;
        menu.Level_Next(c.step);
        EXPECT_EQ(Level_Manager::levels, c.expected);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(menu.pressedImages[static_cast<size_t>(i)]->activeSelf(), i == c.expected);
            EXPECT_EQ(menu.LevelImages[static_cast<size_t>(i)]->activeSelf(), i == c.expected);
        }
    }
}

TEST_F(MainMenu, ALockedLevelShowsTheLockPanelAndAnUnlockedOneStartsLoading) {
    // unlockedlevel is a count while the chosen level is a zero-based index. With 3 unlocked,
    // indexes 0 to 2 may start and index 3 is the first locked one, which is why the test tries 3
    // and then 2.
    store.SetInt("unlockedlevel", 3);
    UI_Handler& menu = Open();
    Press([&] { menu.OnPlayClicked(false); });
    Press([&] {
        menu.Onlevel_click(3);
        menu.Onlevel_select();
    });
    EXPECT_TRUE(menu.lockPanel->activeSelf());
    EXPECT_FALSE(menu.loadingImage->activeSelf());
    EXPECT_EQ(ShownPanel(), 1);

    Press([&] { menu.OnOk_Click_Car(menu.lockPanel.Get()); });
    EXPECT_FALSE(menu.lockPanel->activeSelf());
    Press([&] {
        menu.Onlevel_click(2);
        menu.Onlevel_select();
    });
    EXPECT_TRUE(log.Contains("level2"));
    EXPECT_TRUE(menu.loadingImage->activeSelf());
    EXPECT_FALSE(Panel(1).activeSelf());
    EXPECT_EQ(Level_Manager::levels, 2);
}

TEST_F(MainMenu, ANegativeLevelStartsNothing) {
    UI_Handler& menu = Open();
    Press([&] {
        menu.OnPlayClicked(false);
        // The arrows wrap into 0 to 9, so the test writes the static directly to get a negative
        // level. It has to be dropped without a trace: no loading screen, no lock panel, and level
        // selection stays open.
        Level_Manager::levels = -1;
        menu.Onlevel_select();
    });
    EXPECT_FALSE(menu.loadingImage->activeSelf());
    EXPECT_FALSE(menu.lockPanel->activeSelf());
    EXPECT_EQ(ShownPanel(), 1);
}

TEST_F(MainMenu, PanelsSwitchOneForAnother) {
    UI_Handler& menu = Open();
    struct Step {
        void (UI_Handler::*op)();
        int shown;
    };
    // The steps share one menu, so each starts from the panel the previous one left: 0, 2, 0, 5,
    // 0, 2, 1, 0. OnShipSelect reaches panel 1 because the vehicle on show is unlocked; with a
    // locked one it stays on 2.
    for (const Step& s :
         {Step{&UI_Handler::OnShipNavigation, 2}, Step{&UI_Handler::OnBack_Character_Clicked, 0},
          Step{&UI_Handler::OnSettingOpen, 5}, Step{&UI_Handler::OnSettingBack, 0},
          Step{&UI_Handler::OnShipNavigation, 2}, Step{&UI_Handler::OnShipSelect, 1},
          Step{&UI_Handler::OnBackLevelClicked, 0}}) {
        Press([&] { (menu.*s.op)(); });
        EXPECT_EQ(ShownPanel(), s.shown);
    }
}

TEST_F(MainMenu, BrowsingVehiclesWrapsAndBackReturnsToTheLastUnlockedOne) {
    UI_Handler& menu = Open();
    Press([&] { menu.OnShipNavigation(); });
    Level_Manager::vehicle = 3;
    menu.NextShip();
    EXPECT_EQ(Level_Manager::vehicle, 0);
    menu.PrevShip();
    EXPECT_EQ(Level_Manager::vehicle, 3);
    // This wraps from 3 to 0, and the two steps after it go on to 1 and 2. Both of those are
    // locked on a fresh store, so 0 stays the one to return to.
    menu.NextShip();

    // Vehicle 0 is free, 2 is locked: back leaves the last unlocked one selected.
    menu.NextShip();
    menu.NextShip();
    EXPECT_EQ(Level_Manager::vehicle, 2);
    Press([&] { menu.OnBack_Character_Clicked(); });
    EXPECT_EQ(Level_Manager::vehicle, 0);
    EXPECT_EQ(ShownPanel(), 0);

    // Confirming a locked one shows its lock panel and keeps it on show.
    Press([&] {
        menu.OnShipNavigation();
        menu.NextShip();
        menu.NextShip();
        menu.OnShipSelect();
    });
    EXPECT_EQ(Level_Manager::vehicle, 2);
    EXPECT_TRUE(menu.characterLockPanel->activeSelf());
    EXPECT_EQ(ShownPanel(), 2);
}

TEST_F(MainMenu, ABoughtVehicleIsRememberedAsTheLastUnlockedOne) {
    store.SetInt("c2", 1);
    UI_Handler& menu = Open();
    Press([&] {
        menu.OnShipNavigation();
        menu.NextShip();  // 1, bought
        menu.NextShip();  // 2, locked
    });
    // Vehicle 2 is on show by now, but selectedShip() moves only onto unlocked entries. It
    // therefore stops at 1, and going back puts that value into Level_Manager::vehicle.
    EXPECT_EQ(menu.selectedShip(), 1);
    Press([&] { menu.OnBack_Character_Clicked(); });
    EXPECT_EQ(Level_Manager::vehicle, 1);
}

TEST_F(MainMenu, ToggleSoundStoresTheSettingAndTheFrameKeepsTheVolume) {
    UI_Handler& menu = Open();
    Press([&] { menu.ToggleSound(); });
    EXPECT_EQ(store.GetInt("soundStatus"), 1);
    EXPECT_EQ(AudioListener::volume, 0.0f);
    EXPECT_EQ(menu.soundSlider->value(), 0.0f);
    EXPECT_TRUE(menu.soundOff->activeSelf());
    EXPECT_FALSE(menu.soundOn->activeSelf());
    Run(0.5f);
    EXPECT_EQ(AudioListener::volume, 0.0f) << "the stored setting wins every frame";

    Press([&] { menu.ToggleSound(); });
    EXPECT_EQ(store.GetInt("soundStatus", -1), 0);
    EXPECT_EQ(AudioListener::volume, 1.0f);
    EXPECT_TRUE(menu.soundOn->activeSelf());
}

TEST_F(MainMenu, ASoundStatusOtherThanOneLeavesTheMenuAudible) {
    // Of the values tried in these tests, 0, 1 and 2, just 1 mutes, so an odd stored value does
    // not leave the player with silence.
    store.SetInt("soundStatus", 2);
    UI_Handler& menu = Open();
    EXPECT_EQ(AudioListener::volume, 1.0f);
    EXPECT_TRUE(menu.soundOn->activeSelf());
}

TEST_F(MainMenu, SteeringChoiceIsStoredAndShownAndSaysWhenTiltCannotBeSensed) {
    UI_Handler& menu = Open();
    for (bool sensor : {false, true}) {
        SCOPED_TRACE(sensor);
        // The flag is set before the press because ToggleTilt decides then whether to show the
        // notice. The choice is stored as 1 even without a sensor; only the notice differs between
        // the two passes.
        UI_Handler::tiltSensorAvailable = sensor;
        Press([&] { menu.ToggleTilt(); });
        EXPECT_EQ(store.GetInt("controlUsed"), 1);
        EXPECT_EQ(menu.Drag->sprite, dragOff);
        EXPECT_EQ(menu.Tilt->sprite, tiltOn);
        EXPECT_EQ(menu.tiltUnavailable->activeSelf(), !sensor);
        EXPECT_TRUE(log.Contains("Tilt Pressed DragOff TiltOn"));

        Press([&] { menu.ToggleDrag(); });
        EXPECT_EQ(store.GetInt("controlUsed", -1), 0);
        EXPECT_EQ(menu.Drag->sprite, dragOn);
        EXPECT_EQ(menu.Tilt->sprite, tiltOff);
        EXPECT_FALSE(menu.tiltUnavailable->activeSelf());
    }
}

TEST_F(MainMenu, OutsidePagesOpenOnlyWhenTheBuildSetsThem) {
    UI_Handler& menu = Open();
    menu.OnMoreApps();
    menu.OnPrivicy();
    menu.OnRateUs();
    EXPECT_TRUE(opened.empty());

    UI_Handler::moreAppsURL = "https://example.org/developer";
    UI_Handler::privacyPolicyURL = "https://example.org/privacy";
    // Not a web address: it has to be refused before it reaches the opener that the fixture
    // installed, so opened ends with two entries although three pages were asked for.
    UI_Handler::storePageURL = "file:///etc/passwd";
    menu.OnMoreApps();
    menu.OnPrivicy();
    menu.OnRateUs();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/developer",
                                                "https://example.org/privacy"}));
    EXPECT_TRUE(LoggedStartingWith("[app] refused to open 'file:///etc/passwd'"));
}

TEST_F(MainMenu, ExitAsksFirstShowsAnInterstitialAndQuitsOnYes) {
    UI_Handler& menu = Open();
    // Loads begun from here on succeed by themselves. The interstitial the manager already asked
    // for is still waiting, so it is completed by hand, and the frame after it lets the result
    // arrive.
    ads->loads = FakeAdService::Answer::Succeed;
    AdManager* manager = AdManager::instance.Get();
    ASSERT_TRUE(manager && manager->interstitial);
    ads->CompleteLoad(*manager->interstitial);
    engine.Step(kFrame);
    Press([&] { menu.OnExitClick(); });
    EXPECT_TRUE(log.Contains("In exit"));
    EXPECT_TRUE(menu.exitDialog->activeSelf());
    EXPECT_EQ(CallsStartingWith("Show interstitial unit/interstitial"), 1)
        << "the dialog opens with an interstitial";
    Press([&] { menu.OnNo(); });
    EXPECT_FALSE(menu.exitDialog->activeSelf());
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_EQ(CallsStartingWith("Show interstitial"), 1) << "STAY shows none";
    Press([&] {
        menu.OnExitClick();
        menu.OnYes();
    });
    EXPECT_EQ(CallsStartingWith("Show interstitial unit/interstitial"), 2)
        << "the next one, loaded since, shows when the dialog opens again";
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(MainMenu, TheLoadingBarTakesTenSecondsHoweverFastTheLevelLoads) {
    UI_Handler& menu = Open();
    // The menu is destroyed when the level takes over, which leaves menu and bar dangling. This
    // Ref notices, so the loop asks it before each use.
    Ref<UI_Handler> alive(&menu);
    Slider& bar = *menu.loadingSlider[0];
    Press([&] {
        menu.OnPlayClicked(false);
        menu.Onlevel_select();
    });
    ASSERT_TRUE(menu.loadingImage->activeSelf());
    EXPECT_EQ(CallsStartingWith("CreateBanner unit/native 300x250"), 1)
        << "the 300 x 250 slot shows while loading";
    // Counting starts at 1 because the press above already ran the first frame of loading. When
    // frames is 5 * 64 = 320, the step just made was the 321st, about 5.02 seconds in, hence a bar
    // near 0.5.
    int frames = 1;
    bool sawHalf = false;
    for (; alive.IsAlive() && frames < 20 * 64; ++frames) {
        engine.Step(kFrame);
        if (alive.IsAlive() && frames == 5 * 64) {
            sawHalf = true;
            EXPECT_NEAR(bar.value(), 0.5f, 0.02f);
            EXPECT_EQ(menu.loadingCounter->text,
                      std::to_string(static_cast<int>(bar.value() * 100)));
            EXPECT_FLOAT_EQ(menu.loadingScene()->progress, 0.9f) << "built and held back";
        }
    }
    EXPECT_TRUE(sawHalf);
    ASSERT_FALSE(alive.IsAlive()) << "the level never took over";
    // At 64 frames a second the bounds allow 640 to 652 frames.
    const float seconds = static_cast<float>(frames) * kFrame;
    EXPECT_GE(seconds, 10.0f);
    EXPECT_LE(seconds, 10.2f);
    EXPECT_EQ(ActiveScene(), "Gameplay");
    EXPECT_EQ(gameplayBuilds, 1);
    EXPECT_TRUE(log.Contains("Pro :0"));
    EXPECT_EQ(CallsStartingWith("Destroy banner unit/native"), 1)
        << "the slot goes when the level is let in";
}

TEST_F(MainMenu, ASecondStartWhileLoadingStartsNoSecondLoad) {
    UI_Handler& menu = Open();
    Press([&] { menu.Level(0); });
    Run(1);
    auto first = menu.loadingScene();
    Press([&] { menu.Level(0); });
    Run(1);
    EXPECT_EQ(menu.loadingScene(), first);
    EXPECT_EQ(store.GetInt("levels", -1), 0);
    Run(10);
    EXPECT_EQ(ActiveScene(), "Gameplay");
    EXPECT_EQ(gameplayBuilds, 1);
}

TEST_F(MainMenu, TheShowroomFliesToTheVehicleOnShowAndThenOrbitsIt) {
    UI_Handler& menu = Open();
    CameraController& controller = *menu.cameraTransform->GetComponent<CameraController>();
    // The camera starts at (0, 3, -8), about 8.5 units from stand 0 and inside the orbit distance
    // of 10, so no flight is needed.
    Run(0.1f);
    EXPECT_TRUE(controller.enabled()) << "the camera starts beside stand 0";
    EXPECT_EQ(controller.target.Get(), menu.shipsPositions[0].Get());

    Press([&] {
        menu.OnShipNavigation();
        menu.NextShip();
    });
    EXPECT_FALSE(controller.enabled()) << "flying to stand 1, 100 units away";
    Run(0.2f);
    EXPECT_FALSE(controller.enabled());
    Run(0.6f);
    EXPECT_TRUE(controller.enabled());
    EXPECT_EQ(controller.target.Get(), menu.shipsPositions[1].Get());
    const float away = Distance(menu.cameraTransform->transform().position(),
                                menu.shipsPositions[1]->transform().position());
    // The distance is rounded down first, so 10.9 units still count as within 10.
    EXPECT_LE(std::floor(away), controller.orbitSettings.distance);
}

}  // namespace
}  // namespace furrow::test
