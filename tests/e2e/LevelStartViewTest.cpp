// A level's first picture, once its objective panel is confirmed: the tractor, the machine
// it is sent to fetch (glowing) and the ground between them are in view, and the guide
// arrow points to that machine.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "content/art/FarmAssets.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/EngineServices.h"
#include "engine/vehicle/VehicleController.h"
#include "game/farming/FarmingMachinery.h"
#include "game/farming/FarmingMachineryPart.h"
#include "game/frontend/FirstRunDefaults.h"
#include "game/hud/DirectionalArrow.h"
#include "game/level/Level_Manager.h"
#include "game/level/SceneNames.h"
#include "game/missions/DetectTriggerTag.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

const std::filesystem::path kLevels = std::filesystem::path(FURROW_SOURCE_DIR) / "content/levels";
using test::kFrame;

struct StartCase {
    int level;
    bool city;
    int machine;  // the playerTools index of the machine to fetch
};
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << (c.city ? "town level " : "level ") << c.level;
}

class LevelView : public ::testing::Test {
protected:
    LevelView() {
        InstallEngineServices(engine);
        content::RegisterScenes(engine.scenes(), {}, kLevels);
        Level_Manager::vehicle = 0;
    }
    ~LevelView() override { Time::timeScale = 1; }

    bool OnScreen(Vec3 p) const {
        const Vec2 size{1280, 720};
        const Vec3 s = Camera::main()->WorldToScreenPoint(p, size);
        return s.z > 0 && s.x >= 0 && s.x <= size.x && s.y >= 0 && s.y <= size.y;
    }

    test::ScopedMemoryPrefs prefs;
    Engine engine;
};

class LevelStartView : public LevelView, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LevelStartView, ShowsTheTractorAndTheMachineToFetchAndPointsTheWay) {
    const StartCase& c = GetParam();
    ApplyFirstRunDefaults();
    Level_Manager::levels = c.level;
    ASSERT_TRUE(
        engine.scenes().LoadSceneNow(c.city ? SceneNames::Gameplay_city : SceneNames::Gameplay));
    // The driver only to confirm the objective panel, as a player taps it; then hands off.
    Autoplay driver(kLevels, c.level);
    InputFeed& feed = InputSystem::Current()->feed();
    int frames = 0;
    while (Time::timeScale <= 0 || frames < 10) {
        ASSERT_LT(frames, 600) << "the objective panel was never confirmed";
        driver.BeforeFrame(feed, kFrame);
        engine.Step(kFrame);
        ++frames;
    }
    feed.ReleaseSource(InputSources::Script);
    engine.RunFrames(60, kFrame);

    Level_Manager& lm = *Level_Manager::instance();
    SceneObject* lit = nullptr;
    for (const Ref<SceneObject>& tool : lm.playerTools) {
        const auto* part = tool ? tool->GetComponent<FarmingMachineryPart>() : nullptr;
        if (part && part->_particle && part->_particle->activeInHierarchy()) {
            lit = tool.Get();
        }
    }
    SceneObject& fetch = *lm.playerTools[static_cast<size_t>(c.machine)];
    EXPECT_TRUE(lit == nullptr || lit == &fetch) << "another machine glows";
    const Vec3 tractor = lm.playerVehicles[0]->transform().position();
    const Vec3 machine = fetch.transform().position();
    EXPECT_TRUE(OnScreen(tractor + Vec3{0, 1, 0})) << "the tractor is out of the picture";
    EXPECT_TRUE(OnScreen(machine + Vec3{0, 1, 0})) << "the machine to fetch is out of the picture";
    EXPECT_TRUE(OnScreen((tractor + machine) * 0.5f)) << "the way between is out of the picture";

    ASSERT_FALSE(lm.directionalArrow.empty());
    if (!lit) {
        return;  // a machine the level does not light is not pointed at either
    }
    const DirectionalArrow& arrow = *lm.directionalArrow.front();
    EXPECT_TRUE(arrow.object().activeInHierarchy()) << "no guide arrow";
    EXPECT_EQ(arrow.target.Get(), lit) << "the guide arrow points elsewhere";
}

// The levels that begin by fetching a machine, and the town's delivery.
INSTANTIATE_TEST_SUITE_P(Levels, LevelStartView,
                         ::testing::Values(StartCase{0, false, 3}, StartCase{1, false, 2},
                                           StartCase{2, false, 4}, StartCase{3, false, 0},
                                           StartCase{4, false, 1}, StartCase{6, false, 5},
                                           StartCase{2, true, 5}),
                         [](const auto& paramInfo) {
                             return std::string(paramInfo.param.city ? "Town" : "Level") +
                                    std::to_string(paramInfo.param.level);
                         });

// Once the machine is hitched, the tractor (turned to the machine's heading) faces the next
// goal: the field to work, or the silo bay on the road ahead, and the picture shows it
// while the tractor still stands there; the arrow points there.
struct HitchedCase {
    int level;
    const char* goal;  // the arrow's next target
};
void PrintTo(const HitchedCase& c, std::ostream* os) {
    *os << "level " << c.level << " to " << c.goal;
}
class HitchedView : public LevelView, public ::testing::WithParamInterface<HitchedCase> {};

TEST_P(HitchedView, TheNextGoalIsAheadAndInThePicture) {
    const HitchedCase& c = GetParam();
    ApplyFirstRunDefaults();
    Level_Manager::levels = c.level;
    ASSERT_TRUE(engine.scenes().LoadSceneNow(SceneNames::Gameplay));
    Level_Manager& lm = *Level_Manager::instance();
    SceneObject& tractor = *lm.playerVehicles[0];
    const auto& machinery = *tractor.GetComponent<FarmingMachinery>();
    Autoplay driver(kLevels, c.level);
    InputFeed& feed = InputSystem::Current()->feed();
    for (int i = 0; !machinery.isMounted; ++i) {
        ASSERT_LT(i, 60 * 120) << "the machine was never hitched";
        driver.BeforeFrame(feed, kFrame);
        engine.Step(kFrame);
    }
    feed.ReleaseSource(InputSources::Script);
    // Standing still: the chase view has no travel to swing round by.
    engine.RunFrames(120, kFrame);

    const DirectionalArrow& arrow = *lm.directionalArrow.front();
    ASSERT_TRUE(arrow.object().activeInHierarchy()) << "no guide arrow";
    ASSERT_NE(arrow.target.Get(), nullptr);
    EXPECT_EQ(arrow.target->name(), c.goal);
    const Vec3 goal = arrow.target->transform().position();
    const Vec3 at = tractor.transform().position();
    const float bearing = std::atan2(goal.x - at.x, goal.z - at.z) * kRad2Deg;
    const float heading = tractor.GetComponent<VehicleController>()->heading();
    float off = std::fmod(std::fabs(bearing - heading), 360.0f);
    off = std::min(off, 360 - off);
    EXPECT_LT(off, 45.0f) << "the goal lies " << off << " degrees off the tractor's nose";
    EXPECT_TRUE(OnScreen(goal)) << "the goal is out of the picture";
}

INSTANTIATE_TEST_SUITE_P(Levels, HitchedView,
                         ::testing::Values(HitchedCase{1, "WheatField"}, HitchedCase{6, "SiloBay"}),
                         [](const auto& paramInfo) {
                             return "Level" + std::to_string(paramInfo.param.level);
                         });

class TrolleyLoadTest : public LevelView {};

// The delivery level played through: the hitched trolley is empty on the way to the silo,
// carries its grain from the silo bay to the market, and is empty again once delivered.
TEST_F(TrolleyLoadTest, TheTrolleyShowsItsLoadFromTheSiloToTheMarket) {
    ApplyFirstRunDefaults();
    Level_Manager::levels = 6;
    ASSERT_TRUE(engine.scenes().LoadSceneNow(SceneNames::Gameplay));
    Level_Manager& lm = *Level_Manager::instance();
    SceneObject* env = lm.env_Objects[6].EnvObject.Get();
    ASSERT_NE(env, nullptr);
    const auto* silo = env->transform().Find("SiloBay")->object().GetComponent<DetectTriggerTag>();
    const auto* market =
        env->transform().Find("MarketBay")->object().GetComponent<DetectTriggerTag>();
    Transform* grain = lm.playerVehicles[0]->transform().Find("TrolleyMounted/Load");
    ASSERT_NE(grain, nullptr);
    Autoplay driver(kLevels, 6);
    InputFeed& feed = InputSystem::Current()->feed();
    bool hitchedEmpty = false, carried = false;
    for (int i = 0; i < 60 * 300 && driver.BeforeFrame(feed, kFrame); ++i) {
        engine.Step(kFrame);
        const bool hitched = grain->parent()->object().activeInHierarchy();
        const bool shown = grain->object().activeInHierarchy();
        if (!silo->done) {
            ASSERT_FALSE(shown) << "loaded before the silo";
            hitchedEmpty = hitchedEmpty || hitched;
        } else if (!market->done) {
            carried = carried || shown;
            if (hitched && i % 30 == 0) {
                ASSERT_TRUE(shown) << "the trolley lost its load on the way";
            }
        } else {
            ASSERT_FALSE(shown) << "still loaded after the delivery";
        }
    }
    EXPECT_TRUE(hitchedEmpty);
    EXPECT_TRUE(carried);
    EXPECT_TRUE(market->done);
}

// The bays' signs show what each bay is for, a picture of its own standing out of the board
// on both faces, rather than one blank board for every bay.
TEST_F(TrolleyLoadTest, EachBaysSignShowsWhatTheBayIsFor) {
    struct Case {
        int level;
        const char* sign;
    };
    std::vector<const Mesh*> seen = {content::FarmAssets::Get().zoneSign.get()};
    for (const Case c :
         {Case{6, "SiloBaySign"}, Case{6, "MarketBaySign"}, Case{5, "FieldEntranceSign"}}) {
        SCOPED_TRACE(c.sign);
        Level_Manager::levels = c.level;
        ASSERT_TRUE(engine.scenes().LoadSceneNow(SceneNames::Gameplay));
        SceneObject* env =
            Level_Manager::instance()->env_Objects[static_cast<size_t>(c.level)].EnvObject.Get();
        ASSERT_NE(env, nullptr);
        Transform* sign = nullptr;
        for (Transform* zone : env->transform().children()) {
            sign = sign ? sign : zone->Find(c.sign);
        }
        ASSERT_NE(sign, nullptr);
        const Mesh* mesh = sign->object().GetComponent<MeshRenderer>()->mesh.get();
        EXPECT_EQ(std::find(seen.begin(), seen.end(), mesh), seen.end())
            << "the same board as another bay's";
        seen.push_back(mesh);
        bool front = false, back = false;
        for (const Vertex& v : mesh->vertices) {
            front = front || v.position.z > 0.065f;
            back = back || v.position.z < -0.065f;
        }
        EXPECT_TRUE(front && back) << "the picture does not stand out on both faces";
    }
}

}  // namespace
}  // namespace furrow
