// Scene loads: immediate, in the background with activation held, kept objects, singletons.

#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace furrow::test {
namespace {

class Manager : public Component {
public:
    static Manager* instance() { return _instance.Get(); }
    static inline SingletonCache<Manager> _instance;
    int level = 0;
};

class Service : public Component {};

class SceneLoadTest : public ::testing::Test {
protected:
    Engine engine;
    SceneManager& scenes = engine.scenes();
    void SetUp() override {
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
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress, 0.0f);
    engine.RunFrames(30);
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
    Ref<SceneObject> logo = FindObject("Logo");
    engine.RunFrames(10);
    scenes.LoadScene(1);
    engine.Step(1 / 60.f);
    EXPECT_TRUE(adsRef.IsAlive());
    EXPECT_FALSE(logo.IsAlive());
    EXPECT_NE(FindObjectOfType<Service>(), nullptr);
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad, 0.0f);
    EXPECT_GT(Time::time, 0.1f);
}

TEST_F(SceneLoadTest, SingletonMissedOnceIsFoundWhenItAppears) {
    scenes.LoadSceneNow("Splash");
    EXPECT_EQ(Manager::instance(), nullptr);
    EXPECT_EQ(Manager::instance(), nullptr);
    SceneObject& late = CreateObject("LateManager");
    late.SetActive(false);
    auto& m = late.AddComponent<Manager>();
    EXPECT_EQ(Manager::instance(), &m) << "inactive singletons are found too";
}

TEST_F(SceneLoadTest, UnknownScenesAreReportedAndChangeNothing) {
    scenes.LoadSceneNow("Splash");
    LogCapture logs;
    scenes.LoadScene("Nowhere");
    auto op = scenes.LoadSceneAsync("Nowhere");
    engine.RunFrames(3);
    EXPECT_TRUE(op->failed);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(scenes.active().name(), "Splash");
    EXPECT_EQ(logs.Lines(LogLevel::Error).size(), 2u);
}

}  // namespace
}  // namespace furrow::test
