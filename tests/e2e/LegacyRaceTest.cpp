// The legacy menu and its checkpoint race as the game registers them: play opens the race,
// gates pass through the physics triggers and count "chk" down, the last one ends the race.

#include <gtest/gtest.h>

#include "content/scenes/LegacyScenes.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/EngineServices.h"
#include "engine/vehicle/VehicleController.h"
#include "game/frontend/Level_Manager1.h"
#include "game/frontend/MainMenu.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

using test::kFrame;

class LegacyRaceTest : public ::testing::Test {
protected:
    LegacyRaceTest() {
        InstallEngineServices(engine);
        content::RegisterScenes(engine.scenes());
    }
    ~LegacyRaceTest() override { Time::Reset(); }

    test::ScopedMemoryPrefs prefs;
    MemoryPreferenceStore& store = prefs.store;
    Engine engine;
};

TEST_F(LegacyRaceTest, PlayOpensTheRaceWhoseGatesCountDownToTheFinish) {
    ASSERT_TRUE(engine.scenes().LoadSceneNow(content::kLegacyMenuScene));
    EXPECT_EQ(Prefs::GetInt("Levels"), 1) << "the menu sets what the race reads";
    Prefs::SetInt("Levels", 3);
    engine.Step(kFrame);
    auto* menu = FindObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
    menu->Play();
    engine.Step(kFrame);
    ASSERT_EQ(engine.scenes().active().name(), content::kLegacyRaceScene);
    engine.Step(kFrame);

    auto* chooser = FindObjectOfType<Level_Manager1>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->Totalchk, 5);
    EXPECT_EQ(Prefs::GetInt("chk"), 5);
    VehicleController* car = chooser->Vichale[0]->GetComponent<VehicleController>();
    ASSERT_TRUE(car->canControl);
    EXPECT_LT(Distance(car->transform().position(), chooser->RL3->transform().position()), 0.01f);

    // Through each standing gate in turn, as a driver would pass it.
    for (int expected = 4; expected >= 0; --expected) {
        SceneObject* gate = nullptr;
        for (Transform* child : chooser->L3->transform().children()) {
            if (child->object().activeSelf() && child->object().name().starts_with("Checkpoint")) {
                gate = &child->object();
            }
        }
        ASSERT_NE(gate, nullptr) << "no gate stands with " << expected + 1 << " left";
        car->Teleport(gate->transform().position(), gate->transform().rotation());
        engine.RunFrames(3);
        EXPECT_EQ(Prefs::GetInt("chk"), expected);
        EXPECT_FALSE(gate->activeSelf());
    }
    SceneObject* finish = FindObject("RaceCanvas/Finish");
    ASSERT_NE(finish, nullptr);
    EXPECT_FALSE(chooser->enabled()) << "the clock stops at the finish";
    // Long past the level's 80 s: no fail panel after a finished race.
    engine.RunRealSeconds(90);
    EXPECT_FALSE(chooser->Level_Fail->activeSelf());
}

}  // namespace
}  // namespace furrow
