// What caches of a walk of the tree lean on: the hierarchy version moves on with every change
// of the tree's shape or of what is active and enabled, and stands through everything else;
// and the engine's remembered answers to GetSystem stay true as systems are added.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace furrow::test {
namespace {

// Compares a counter, Scene::hierarchyVersion(), before and after things are done to a small
// shared tree, and looks up engine systems by type. The fixture builds the tree and plays one
// frame, so first-frame work is over before a test reads the counter. One test expects a rise
// after each change in a table, its counterpart expects no rise at all. The systems test builds
// its own engine and mixes lookups with additions.
class Quiet : public Component {};

class HierarchyVersionTest : public ::testing::Test {
protected:
    HierarchyVersionTest() {
        root = &scene().CreateObject("Root");
        child = &scene().CreateObject("Child", &root->transform());
        other = &scene().CreateObject("Other");
        quiet = &child->AddComponent<Quiet>();
        engine.Step(1 / 60.f);
    }
    Scene& scene() { return engine.scenes().active(); }

    Engine engine;
    SceneObject* root = nullptr;
    SceneObject* child = nullptr;
    SceneObject* other = nullptr;
    Quiet* quiet = nullptr;
};

TEST_F(HierarchyVersionTest, MovesOnWithEachChangeOfShapeOrActivity) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases share one tree and run in this order. Moving child under other means that hiding
    // other takes quiet along, and other is shown again before quiet is toggled. Destroying quiet
    // leaves its pointer dangling, so no later case may use it.
    const Case cases[] = {
        {"an object made", [this] { scene().CreateObject("New", &root->transform()); }},
        {"a parent changed", [this] { child->transform().SetParent(&other->transform()); }},
        {"an object hidden", [this] { other->SetActive(false); }},
        {"an object shown", [this] { other->SetActive(true); }},
        {"a component added", [this] { root->AddComponent<Quiet>(); }},
        {"a component disabled", [this] { quiet->SetEnabled(false); }},
        {"a component enabled", [this] { quiet->SetEnabled(true); }},
        {"a component destroyed",
         [this] {
             // Destruction waits for the end of a frame, so the step is part of the change.
             Destroy(*quiet);
             engine.Step(1 / 60.f);
         }},
        {"an object destroyed",
         [this] {
             Destroy(*child);
             engine.Step(1 / 60.f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = Scene::hierarchyVersion();
        c.change();
        // Only a rise is required, since one change may count more than once.
        EXPECT_GT(Scene::hierarchyVersion(), before);
    }
}

TEST_F(HierarchyVersionTest, StandsThroughMovesFramesAndRepeatedSettings) {
    const auto before = Scene::hierarchyVersion();
    child->transform().SetLocalPosition({1, 2, 3});
    root->transform().SetLocalScale({2, 2, 2});
    root->SetActive(true);  // already active
    quiet->SetEnabled(true);
    engine.RunFrames(3);
    EXPECT_EQ(Scene::hierarchyVersion(), before);
}

class First : public EngineSystem {};
class Second : public EngineSystem {};
// Derives from Second, so a lookup by the base type has to match it too.
class SecondKind : public Second {};

TEST(EngineSystemsTest, ASystemAddedAfterAMissIsFound) {
    Engine engine;
    auto& first = engine.AddSystem(std::make_unique<First>());
    EXPECT_EQ(engine.GetSystem<First>(), &first);
    EXPECT_EQ(engine.GetSystem<Second>(), nullptr);
    EXPECT_EQ(engine.GetSystem<Second>(), nullptr);  // the remembered miss
    auto& second = engine.AddSystem(std::make_unique<SecondKind>());
    EXPECT_EQ(engine.GetSystem<Second>(), &second);
    EXPECT_EQ(engine.GetSystem<SecondKind>(), &second);
    EXPECT_EQ(engine.GetSystem<First>(), &first);
}

}  // namespace
}  // namespace furrow::test
