// Leaving a level from its middle, with a trolley delivery zone waiting: restart, next level
// and the return to the menu, through the real scene manager on the farm scene.

#include <string>

#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"
#include "game/hud/DirectionalArrow.h"
#include "game/level/SceneNames.h"
#include "game/missions/DetectTriggerTag.h"
#include "tests/content/FarmFixture.h"

namespace furrow::content::test {
namespace {

// Remembers whether the level manager could still be reached when it was torn down.
class TeardownProbe : public Component {
public:
    static inline int disables = 0;
    static inline int managersSeen = 0;
    void OnDisable() override {
        ++disables;
        if (Level_Manager::instance()) {
            ++managersSeen;
        }
    }
};

enum class Exit { Restart, Next, Menu };

class LevelTeardownTest : public FarmTest, public ::testing::WithParamInterface<Exit> {
protected:
    LevelTeardownTest() {
        TeardownProbe::disables = TeardownProbe::managersSeen = 0;
        engine.scenes().Register(std::string(SceneNames::Gameplay), [this](Scene& s) {
            ++gameplayBuilds;
            farm = BuildFarmScene(s);
            // Made after the level manager, as a level's zones are, so it goes after it too.
            SceneObject& obj = s.CreateObject("TrolleyDelivery");
            obj.transform().SetPosition({30, 0, -20});
            obj.AddComponent<BoxCollider>(Vec3{0, 1, 0}, Vec3{6, 2, 6}, true);
            auto& detector = obj.AddComponent<DetectTriggerTag>();
            detector.tagtoDetect = {"Tractor"};
            detector.machineType = MachineType::Trolly;
            obj.AddComponent<TeardownProbe>();
            this->zone = &detector;
        });
        engine.scenes().Register(std::string(SceneNames::MainMenu),
                                 [](Scene& s) { s.CreateObject("MenuCanvas"); });
    }

    // The level running for a while, its zone the goal the arrows point at.
    void PlayIntoTheLevel() {
        ASSERT_TRUE(engine.scenes().LoadSceneNow(SceneNames::Gameplay));
        Step(2);
        farm.levelChanger->OK_run(farm.levelChanger->panels[3].Get());
        Run(1.5f);
        ASSERT_EQ(Time::timeScale, 1);
        ASSERT_TRUE(zone && zone->object().activeInHierarchy());
        ASSERT_FALSE(zone->done);
        AssertArrowsOn(*zone);
    }

    void AssertArrowsOn(const DetectTriggerTag& z) {
        ASSERT_FALSE(farm.levelManager->directionalArrow.empty());
        for (const Ref<DirectionalArrow>& a : farm.levelManager->directionalArrow) {
            EXPECT_TRUE(a->object().activeSelf());
            EXPECT_EQ(a->target.Get(), &z.object());
        }
    }

    // Presses the exit and runs frames until the old scene is gone (the loading bar takes a
    // few seconds).
    void Leave(Exit exit) {
        Ref<Level_Changer> changer = farm.levelChanger;
        switch (exit) {
            case Exit::Restart:
                changer->OnRestartClick(true);
                break;
            case Exit::Next:
                changer->OnNextCLilck();
                break;
            case Exit::Menu:
                changer->OnMainMenuClick(true);
                break;
        }
        for (int i = 0; changer.IsAlive() && i < 20 * 60; ++i) {
            Step();
        }
        ASSERT_FALSE(changer.IsAlive()) << "the level was never left";
    }

    int gameplayBuilds = 0;
    Ref<DetectTriggerTag> zone;
};

TEST_P(LevelTeardownTest, LeavingMidLevelWithAWaitingZoneOpensTheNextSceneCleanly) {
    const Exit exit = GetParam();
    PlayIntoTheLevel();
    Ref<Level_Manager> oldManager = farm.levelManager;
    Ref<DetectTriggerTag> oldZone = zone;
    LogCapture log;

    Leave(exit);
    Step(2);

    EXPECT_FALSE(oldManager.IsAlive());
    EXPECT_FALSE(oldZone.IsAlive());
    EXPECT_EQ(TeardownProbe::disables, 1) << "the zone went with its scene";
    EXPECT_EQ(TeardownProbe::managersSeen, 0)
        << "a scene being torn down offers nothing to look up";
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());

    if (exit == Exit::Menu) {
        EXPECT_EQ(engine.scenes().active().name(), SceneNames::MainMenu);
        EXPECT_EQ(Level_Manager::instance(), nullptr);
        EXPECT_EQ(Level_Changer::instance(), nullptr);
        return;
    }
    EXPECT_EQ(engine.scenes().active().name(), SceneNames::Gameplay);
    EXPECT_EQ(gameplayBuilds, 2);
    EXPECT_EQ(Level_Manager::levels, exit == Exit::Next ? 1 : 0);
    // The new scene's singletons are found, and its zone became the goal on opening.
    ASSERT_EQ(Level_Manager::instance(), farm.levelManager.Get());
    ASSERT_EQ(Level_Changer::instance(), farm.levelChanger.Get());
    ASSERT_TRUE(zone.IsAlive());
    AssertArrowsOn(*zone);
    EXPECT_EQ(Time::timeScale, 0) << "the new level waits behind its objective panel";
    EXPECT_TRUE(farm.levelChanger->panels[3]->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Exits, LevelTeardownTest,
                         ::testing::Values(Exit::Restart, Exit::Next, Exit::Menu),
                         [](const ::testing::TestParamInfo<Exit>& paramInfo) {
                             switch (paramInfo.param) {
                                 case Exit::Restart:
                                     return std::string("Restart");
                                 case Exit::Next:
                                     return std::string("Next");
                                 case Exit::Menu:
                                     return std::string("Menu");
                             }
                             return std::string("Unknown");
                         });

}  // namespace
}  // namespace furrow::content::test
