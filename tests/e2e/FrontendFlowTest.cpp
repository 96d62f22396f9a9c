// The front end played headless through its own buttons, on a saved state in a fresh data
// folder: the consent question of the first launch, the later launches, a level started
// from the menu and finished, and a purchase that outlives the run.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/services/EngineServices.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "game/level/Level_Changer.h"
#include "game/level/Level_Manager.h"
#include "game/level/MissionDescription.h"
#include "game/state/GameState.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;
const fs::path kLevels = fs::path(FURROW_SOURCE_DIR) / "content/levels";
using test::kFrame;

// One run of the game: an engine with every service and the game's scenes, on the saved
// state in `dataDir`. A second Launch on the same folder is the next launch.
class Launch {
public:
    explicit Launch(const fs::path& dataDir) : store(dataDir / "prefs.sqlite") {
        gameState.Reset();  // a new process starts with nothing chosen
        Prefs::SetStore(&store);
        InstallEngineServices(engine);
        content::RegisterScenes(engine.scenes(), {}, kLevels);
        EXPECT_EQ(engine.scenes().NameOf(0), "Splash");
        EXPECT_TRUE(engine.scenes().LoadSceneNow("Splash"));
        engine.Step(kFrame);
    }
    ~Launch() {
        engine.scenes().UnloadAll();
        Time::timeScale = 1;
        Prefs::SetStore(nullptr);
    }

    const std::string& Scene() { return engine.scenes().active().name(); }
    SceneObject* Find(const std::string& path) { return FindObject(path); }
    // True only if the object and all its parents are active. A path that does not exist also
    // gives false, so a false result does not tell hidden from absent.
    bool Shown(const std::string& path) {
        SceneObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    // A finger on the middle of the element, as a player would tap it.
    void Tap(const std::string& path) {
        // Goes through the event system by screen position instead of calling the button, then
        // runs one frame so the result can be checked at once. That frame counts towards any time
        // measured afterwards. A missing element ends only this helper, not the calling test.
        SceneObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path << " is not on screen";
        const Rect r = o->GetComponent<RectTransform>()->screenRect();
        engine.GetSystem<UiEventSystem>()->Tap({r.x + r.width / 2, r.y + r.height / 2});
        engine.Step(kFrame);
    }
    // Seconds until `scene` is the active one, or -1 within `limit`.
    float SecondsUntil(const std::string& scene, float limit) {
        // Steps before it looks, so a success is at least one frame long and always above 0, which
        // is what callers test for. The limit is cut down to whole frames.
        for (int frame = 1; frame <= static_cast<int>(limit / kFrame); ++frame) {
            engine.Step(kFrame);
            if (Scene() == scene) {
                return static_cast<float>(frame) * kFrame;
            }
        }
        return -1;
    }
    void Wait(float seconds) { engine.RunFrames(static_cast<int>(seconds / kFrame), kFrame); }

    // Declared before the engine so that it is destroyed after it.
    SqlitePreferenceStore store;
    Engine engine;
};

class FrontendFlow : public ::testing::Test {
protected:
    FrontendFlow() {
        // The random number keeps parallel runs apart, and the removal clears any leftover of the
        // same name.
        dir = fs::temp_directory_path() /
              ("furrow-frontend-" + std::to_string(std::random_device{}()));
        fs::remove_all(dir);
    }
    // Runs after the test body, when its Launch objects are gone and the database is no longer in
    // use.
    ~FrontendFlow() override { fs::remove_all(dir); }

    // From a fresh folder to the main menu, answering the terms: the one privacy question.
    void ToMenu(Launch& run) {
        run.Tap("SplashCanvas/TermsPanel/TermsCard/Yes");
        ASSERT_GT(run.SecondsUntil("MainMenu 1", 2), 0);
        run.engine.Step(kFrame);
        ASSERT_FALSE(run.Shown("MenuCanvas/PrivacyPanel"));
    }

    fs::path dir;
};

TEST_F(FrontendFlow, TheFirstLaunchAsksForConsentAndTheSecondGoesOnAfterTwoSeconds) {
    {
        Launch first(dir);
        EXPECT_TRUE(first.Shown("SplashCanvas/TermsPanel"));
        EXPECT_EQ(first.SecondsUntil("MainMenu 1", 6), -1) << "no answer, no menu";
        first.Tap("SplashCanvas/TermsPanel/TermsCard/No");
        EXPECT_FALSE(first.Shown("SplashCanvas/TermsPanel"));
        EXPECT_NEAR(first.SecondsUntil("MainMenu 1", 2), 0.5f, 3 * kFrame);
        first.engine.Step(kFrame);
        EXPECT_FALSE(first.Shown("MenuCanvas/PrivacyPanel"))
            << "the consent question was the privacy dialog; a second one would only repeat it";
        EXPECT_TRUE(first.Shown("MenuCanvas/Home"));
        EXPECT_EQ(first.Find("MenuCanvas/Coins/CoinText")->GetComponent<Text>()->text, "0000");
    }
    Launch second(dir);
    EXPECT_EQ(second.store.GetInt("TermsShown"), 1);
    EXPECT_EQ(second.store.GetInt("userConsent", -1), 0);
    EXPECT_FALSE(second.Shown("SplashCanvas/TermsPanel"));
    EXPECT_NEAR(second.SecondsUntil("MainMenu 1", 4), 2.0f, 3 * kFrame);
}

TEST_F(FrontendFlow, ALevelStartedFromTheMenuPaysAndUnlocksTheNextOneOnTheWayBack) {
    Launch run(dir);
    ToMenu(run);
    EXPECT_FALSE(run.Shown("MenuCanvas/PrivacyPanel"));
    run.Tap("MenuCanvas/Home/HomeCard/Play");
    ASSERT_TRUE(run.Shown("MenuCanvas/LevelSelection"));
    // Field 2 is locked on a fresh start.
    EXPECT_TRUE(run.Shown("MenuCanvas/LevelSelection/LevelCard/Level1/Lock"));
    // Objects are numbered from 0, so Level1 is the second field. It can be selected while locked;
    // the refusal comes on StartLevel.
    run.Tap("MenuCanvas/LevelSelection/LevelCard/Level1");
    run.Tap("MenuCanvas/LevelSelection/LevelCard/StartLevel");
    EXPECT_TRUE(run.Shown("MenuCanvas/LockPanel"));
    run.Tap("MenuCanvas/LockPanel/LockPanelCard/Ok");
    run.Tap("MenuCanvas/LevelSelection/LevelCard/Level0");
    run.Tap("MenuCanvas/LevelSelection/LevelCard/StartLevel");
    ASSERT_TRUE(run.Shown("MenuCanvas/LoadingScreen"));
    const float loading = run.SecondsUntil("Gameplay", 12);
    // The tap on StartLevel already ran a frame that is not in the measured time, hence the
    // allowance below ten seconds.
    EXPECT_GE(loading, 10.0f - 2 * kFrame);
    EXPECT_LE(loading, 10.3f);
    run.engine.Step(kFrame);
    EXPECT_EQ(Level_Manager::levels, 0);

    Level_Changer* changer = Level_Changer::instance();
    ASSERT_NE(changer, nullptr);
    changer->OK_run(changer->panels[3].Get());
    run.Wait(1);
    // Read just before completion, so that the difference is the level's payment alone.
    const int before = run.store.GetInt("money");
    changer->LevelCompleted(500, true, -1);
    run.engine.Step(kFrame);
    // The 500 passed to LevelCompleted plus the reward of level 0, the one being played.
    const int won = 500 + MissionDescription::rewards[0];
    EXPECT_EQ(run.store.GetInt("money"), before + won);
    // A count, not an index: 2 means Level0 and Level1 are open and Level2 is still locked, as the
    // menu shows below.
    EXPECT_EQ(run.store.GetInt("unlockedlevel"), 2);

    changer->OnMainMenuClick(true);
    ASSERT_GT(run.SecondsUntil("MainMenu 1", 1), 0);
    run.engine.Step(kFrame);
    char coins[16];
    // The menu pads to four digits: 50 would read 0050, and 1500 stays as it is.
    std::snprintf(coins, sizeof coins, "%04d", before + won);
    EXPECT_EQ(run.Find("MenuCanvas/Coins/CoinText")->GetComponent<Text>()->text, coins);
    EXPECT_FALSE(run.Shown("MenuCanvas/PrivacyPanel")) << "accepted once, gone for good";
    run.Tap("MenuCanvas/Home/HomeCard/Play");
    EXPECT_FALSE(run.Shown("MenuCanvas/LevelSelection/LevelCard/Level1/Lock"));
    EXPECT_TRUE(run.Shown("MenuCanvas/LevelSelection/LevelCard/Level1/Number"));
    EXPECT_TRUE(run.Shown("MenuCanvas/LevelSelection/LevelCard/Level2/Lock"));
}

TEST_F(FrontendFlow, APurchaseSurvivesARestart) {
    {
        Launch run(dir);
        ToMenu(run);
        run.store.SetInt("money", 450);
        run.Tap("MenuCanvas/Home/HomeCard/Vehicles");
        ASSERT_TRUE(run.Shown("MenuCanvas/VehicleSelection"));
        run.Tap("MenuCanvas/VehicleSelection/VehicleCard/NextVehicle");
        EXPECT_EQ(Level_Manager::vehicle, 1);
        EXPECT_TRUE(run.Shown("MenuCanvas/VehicleSelection/VehicleCard/Buy"));
        EXPECT_EQ(
            run.Find("MenuCanvas/VehicleSelection/VehicleCard/Price")->GetComponent<Text>()->text,
            "PRICE 0300");
        // The price stands beside the coin icon, as the coins in the corner do.
        EXPECT_TRUE(run.Shown("MenuCanvas/VehicleSelection/VehicleCard/PriceCoin"));
        // One tap asks first; the coins go only on the answer.
        run.Tap("MenuCanvas/VehicleSelection/VehicleCard/Buy");
        ASSERT_TRUE(run.Shown("MenuCanvas/BuyConfirm"));
        EXPECT_EQ(run.store.GetInt("money"), 450);
        EXPECT_EQ(run.store.GetInt("c2"), 0);
        run.Tap("MenuCanvas/BuyConfirm/BuyConfirmCard/Yes");
        EXPECT_FALSE(run.Shown("MenuCanvas/BuyConfirm"));
        EXPECT_FALSE(run.Shown("MenuCanvas/VehicleSelection/VehicleCard/Buy"));
        // Not enough for the next one.
        run.Tap("MenuCanvas/VehicleSelection/VehicleCard/NextVehicle");
        run.Tap("MenuCanvas/VehicleSelection/VehicleCard/Buy");
        EXPECT_TRUE(run.Shown("MenuCanvas/NotEnoughMoney"));
    }
    Launch next(dir);
    EXPECT_EQ(next.store.GetInt("money"), 150);
    EXPECT_EQ(next.store.GetInt("c2"), 1);
    EXPECT_EQ(next.store.GetInt("c3"), 0);
}

}  // namespace
}  // namespace furrow
