// Scene loads: immediate, in the background with activation held, kept objects, singletons.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/engine/core/CoreTestSupport.h"

namespace furrow::test {
namespace {

class Manager : public Component {
public:
    static Manager* instance() { return _instance.Get(); }
    // Static, so it outlives each test's Engine and the scenes in it. It must therefore not hand
    // back a Manager that is already gone, and has to find the one in the current scene.
    static inline SingletonCache<Manager> _instance;
    int level = 0;
};

class Service : public Component {};

// What a hook found when it looked around while its scene was going away.
struct TeardownSight {
    // Counts the calls of Look, so that zeros in the other fields can be told from hooks that did
    // not run.
    int looks = 0;
    int managers = 0;      // Manager::instance() or FindObjectOfType<Manager>()
    int sceneObjects = 0;  // FindObject / FindWithTag hits
    int services = 0;      // the kept Service
};

// Asks for the singleton as it goes, and does nothing else.
class AsksForManager : public Component {
public:
    // Static because the component is gone by the time the test reads the count.
    static inline int answers = 0;
    void OnDestroy() override { answers += Manager::instance() != nullptr; }
};

// Looks everything up from its disable and destroy hooks, and makes an object too.
class LooksAround : public Component {
public:
    static inline TeardownSight seen;
    void OnDisable() override { Look(); }
    // Objects are made and kept here and not in OnDisable, so one teardown gives one Debris object
    // and one refusal for each of the two names.
    void OnDestroy() override {
        Look();
        SceneObject& debris = CreateObject("Debris");
        // The journal is static so that it outlives Debris. It is expected to stay empty: an
        // object made in a dying scene gets none of its hooks run.
        debris.AddComponent<Recorder>(&debrisHooks);
        KeepAcrossLoads(debris);
        KeepAcrossLoads(object());
    }
    static inline Journal debrisHooks;

private:
    void Look() {
        ++seen.looks;
        // Each lookup that hits adds one, so the cached path through instance() and the direct
        // search are both covered, and a single hit in either makes the sum nonzero.
        seen.managers +=
            (Manager::instance() != nullptr) + (FindObjectOfType<Manager>() != nullptr);
        seen.sceneObjects += (FindObject("Level") != nullptr) + (FindWithTag("Zone") != nullptr);
        seen.services += FindObjectOfType<Service>() != nullptr;
    }
};

class SceneLoadTest : public ::testing::Test {
protected:
    Engine engine;
    SceneManager& scenes = engine.scenes();
    void SetUp() override {
        // The order of registration gives the build index: Splash is 0 and Gameplay is 1, which
        // LoadScene(1) and the buildIndex check rely on. The function runs again for each load, so
        // each Gameplay scene has a new Manager.
        scenes.Register("Splash", [](Scene& s) { s.CreateObject("Logo"); });
        scenes.Register("Gameplay", [](Scene& s) {
            s.CreateObject("Level").AddComponent<Manager>().level = 1;
        });
    }
};

TEST_F(SceneLoadTest, RefToAnObjectOfAnUnloadedSceneReportsDestroyedAndSingletonFindsTheNewOne) {
    ASSERT_TRUE(scenes.LoadSceneNow("Gameplay"));
    Manager* first = Manager::instance();
    ASSERT_NE(first, nullptr);
    // The handle can tell the old Manager from the new one. Comparing the raw pointers could not,
    // since the new object may be given the same address.
    Ref<Manager> held = first;
    scenes.LoadScene("Gameplay");
    EXPECT_TRUE(held.IsAlive()) << "a load takes effect at the end of the frame";
    engine.Step(1 / 60.f);
    EXPECT_FALSE(held.IsAlive());
    EXPECT_FALSE(held.IsEmpty());
    Manager* second = Manager::instance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(Ref<Manager>(second).IsAlive());
    EXPECT_EQ(scenes.active().buildIndex(), 1);
}

TEST_F(SceneLoadTest, BackgroundLoadHoldsAtNinetyPercentUntilReleased) {
    scenes.LoadSceneNow("Splash");
    auto op = scenes.LoadSceneAsync("Gameplay");
    // Set before any frame runs, so the load has no chance to open the scene first.
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress, 0.0f);
    engine.RunFrames(30);
    // 0.9 means the scene is built and waits for permission. The last tenth is the switch itself,
    // which is why a single frame is enough after the release.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(scenes.active().name(), "Splash");
    EXPECT_EQ(FindObjectOfType<Manager>(), nullptr) << "a scene built aside is not open yet";
    op->allowSceneActivation = true;
    engine.Step(1 / 60.f);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(scenes.active().name(), "Gameplay");
    EXPECT_NE(Manager::instance(), nullptr);
}

TEST_F(SceneLoadTest, KeptObjectsSurviveLoadsAndLevelTimeRestarts) {
    scenes.LoadSceneNow("Splash");
    SceneObject& ads = CreateObject("Ads");
    ads.AddComponent<Service>();
    KeepAcrossLoads(ads);
    Ref<SceneObject> adsRef = &ads;
    // Logo is not kept, so it shows that the load really cleared the old scene while Ads lived on.
    Ref<SceneObject> logo = FindObject("Logo");
    engine.RunFrames(10);
    scenes.LoadScene(1);
    engine.Step(1 / 60.f);
    EXPECT_TRUE(adsRef.IsAlive());
    EXPECT_FALSE(logo.IsAlive());
    EXPECT_NE(FindObjectOfType<Service>(), nullptr);
    // The load happens at the end of the frame, so no time has been added since. Time::time runs
    // on through it: the ten frames before are already about 0.17 s.
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad, 0.0f);
    EXPECT_GT(Time::time, 0.1f);
}

TEST_F(SceneLoadTest, SingletonMissedOnceIsFoundWhenItAppears) {
    scenes.LoadSceneNow("Splash");
    EXPECT_EQ(Manager::instance(), nullptr);
    // Asked twice so that the second call starts from a miss already noted. If that miss is
    // remembered, adding a Manager has to clear it, or the last check would still get null.
    EXPECT_EQ(Manager::instance(), nullptr);
    SceneObject& late = CreateObject("LateManager");
    // Switched off before the component is added, so the Manager is found without ever having been
    // active.
    late.SetActive(false);
    auto& m = late.AddComponent<Manager>();
    EXPECT_EQ(Manager::instance(), &m) << "inactive singletons are found too";
}

// Hooks that run while a scene is torn down find nothing of it (nor of the scene that
// comes next, not yet woken), whether they go before or after the singleton they ask for;
// objects kept across loads are still there.
TEST_F(SceneLoadTest, LookupsDuringTeardownFindNothingOfTheDyingScene) {
    struct Case {
        const char* name;
        // Decides whether Zone is created before or after the Manager's object, so its hooks are
        // tried on both sides of the Manager's own teardown.
        bool zoneFirst;
        std::function<void(Engine&)> leave;
    };
    const std::vector<Case> cases = {
        {"load at the end of the frame, zone after the manager", false,
         [](Engine& e) {
             e.scenes().LoadScene("Splash");
             e.Step(1 / 60.f);
         }},
        {"load at the end of the frame, zone before the manager", true,
         [](Engine& e) {
             e.scenes().LoadScene("Splash");
             e.Step(1 / 60.f);
         }},
        {"background load", false,
         [](Engine& e) {
             // Gameplay has a Manager of its own, so this case also shows that the incoming scene,
             // built while the old one is still open, stays out of reach of the old scene's hooks.
             e.scenes().LoadSceneAsync("Gameplay");
             e.RunFrames(3);
         }},
        {"load at once", false, [](Engine& e) { e.scenes().LoadSceneNow("Splash"); }},
        {"the engine's own teardown", false, [](Engine& e) { e.scenes().UnloadAll(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The name differs for each case because they share one SceneManager. Holding k by
        // reference is fine as the table lives until the end of the test and each scene is loaded
        // within its own turn of the loop.
        scenes.Register(std::string("Zoned") + k.name, [&k](Scene& s) {
            auto zone = [&s] {
                SceneObject& z = s.CreateObject("Zone");
                z.SetTag("Zone");
                z.AddComponent<LooksAround>();
            };
            if (k.zoneFirst) {
                zone();
            }
            s.CreateObject("Level").AddComponent<Manager>();
            if (!k.zoneFirst) {
                zone();
            }
        });
        ASSERT_TRUE(scenes.LoadSceneNow(std::string("Zoned") + k.name));
        SceneObject& kept = CreateObject("Ads");
        kept.AddComponent<Service>();
        KeepAcrossLoads(kept);
        const Ref<SceneObject> keptRef(kept);
        engine.RunFrames(2);
        // Shows that the Manager can be found, and fills the cache, right before leaving. The zero
        // expected later then comes from the teardown and not from a Manager that was missing all
        // along.
        ASSERT_NE(Manager::instance(), nullptr);
        // Both records are static and would otherwise carry over from the case before.
        LooksAround::seen = {};
        LooksAround::debrisHooks.clear();
        LogCapture log;

        k.leave(engine);

        // One look from OnDisable and one from OnDestroy.
        EXPECT_EQ(LooksAround::seen.looks, 2);
        EXPECT_EQ(LooksAround::seen.managers, 0);
        EXPECT_EQ(LooksAround::seen.sceneObjects, 0);
        // UnloadAll takes the kept Service away too, so whether the hooks still find it is not
        // checked in that case.
        if (std::string_view(k.name) != "the engine's own teardown") {
            EXPECT_EQ(LooksAround::seen.services, 2) << "objects kept across loads stay in reach";
            EXPECT_NE(FindObjectOfType<Service>(), nullptr);
        }
        EXPECT_EQ(FindObject("Debris"), nullptr) << "made during the teardown, gone with it";
        EXPECT_EQ(FindObject("Zone"), nullptr) << "a dying object cannot be kept after all";
        EXPECT_TRUE(LooksAround::debrisHooks.empty());
        for (const char* name : {"Zone", "Debris"}) {
            // Debris and Zone are each refused once, with the object's name in the message.
            EXPECT_EQ(log.Count("[scenes] \"" + std::string(name) +
                                "\" cannot be kept across loads: its scene is being unloaded"),
                      1)
                << name;
        }
        // The engine's own teardown takes the kept object with everything else.
        if (SceneObject* still = keptRef.Get()) {
            Destroy(*still);
        }
        // Lets the Destroy take effect before the next case begins.
        engine.Step(1 / 60.f);
    }
}

// A singleton asked for during the teardown misses; the scene that replaces it was built
// before that miss, and its singleton must still be found once it is open.
TEST_F(SceneLoadTest, SingletonMissedDuringTeardownIsFoundInTheSceneThatFollows) {
    scenes.Register("ZonedGameplay", [](Scene& s) {
        s.CreateObject("Level").AddComponent<Manager>();
        // Created after the Manager's object and asks for it in OnDestroy, which puts a miss into
        // the cache after the next scene has been built.
        s.CreateObject("Zone").AddComponent<AsksForManager>();
    });
    ASSERT_TRUE(scenes.LoadSceneNow("ZonedGameplay"));
    AsksForManager::answers = 0;
    Manager* first = Manager::instance();
    ASSERT_NE(first, nullptr);
    // The second round starts from a scene that was itself reached through such a miss, so
    // recovering once is not enough.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        Ref<Manager> old = Manager::instance();
        scenes.LoadScene("ZonedGameplay");
        engine.Step(1 / 60.f);
        EXPECT_FALSE(old.IsAlive());
        Manager* now = Manager::instance();
        ASSERT_NE(now, nullptr);
        // A Manager that is found could still be the wrong one, so its scene is compared with the
        // open scene.
        EXPECT_EQ(&now->object().scene(), &scenes.active());
    }
    // The sum covers both loads: neither teardown got an answer, so the misses this test depends
    // on did happen.
    EXPECT_EQ(AsksForManager::answers, 0);
}

TEST_F(SceneLoadTest, UnknownScenesAreReportedAndChangeNothing) {
    scenes.LoadSceneNow("Splash");
    LogCapture logs;
    scenes.LoadScene("Nowhere");
    auto op = scenes.LoadSceneAsync("Nowhere");
    engine.RunFrames(3);
    // A load that failed is not done, so code that waits on isDone alone would wait forever;
    // failed has to be checked as well.
    EXPECT_TRUE(op->failed);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(scenes.active().name(), "Splash");
    // One error from each of the two calls. The three frames in between would show an error
    // repeated per frame.
    EXPECT_EQ(logs.Lines(LogLevel::Error).size(), 2u);
}

}  // namespace
}  // namespace furrow::test
