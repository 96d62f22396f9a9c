// A scene that loads inside a frame brings its colliders in bulk: they join the trees in that
// frame, and everything a step reports afterwards is what it would have been had they joined
// at the step.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace furrow::test {
namespace {

// More tiles than a handful, edge to edge, so that neighbours touch; a trigger car parked
// over the first tiles; one "Nudged" tile whose OnStart moves it before the first step.
class Nudge : public Component {
public:
    void OnStart() override { transform().SetPosition(transform().position() + Vec3{0, 0.1f, 0}); }
};

class SceneLoadJoinTest : public PhysicsTest {
protected:
    static constexpr int kTiles = 400;

    SceneLoadJoinTest() {
        engine.scenes().Register("Empty", [](Scene&) {});
        engine.scenes().Register("Field", [this](Scene& s) {
            for (int i = 0; i < kTiles; ++i) {
                SceneObject& tile = s.CreateObject(i == 7 ? "Nudged" : "Tile" + std::to_string(i));
                tile.transform().SetPosition(
                    {2.0f * static_cast<float>(i % 20), 0, 2.0f * static_cast<float>(i / 20)});
                tile.AddComponent<BoxCollider>(Vec3{}, Vec3{2, 1, 2}, true);
                tile.AddComponent<ContactLog>(&journal);
                if (i == 7) {
                    tile.AddComponent<Nudge>();
                }
            }
            SceneObject& car = s.CreateObject("Car");
            car.transform().SetPosition({1, 0, 0});
            car.AddComponent<BoxCollider>(Vec3{}, Vec3{1, 1, 1}, true).movesFromStart = true;
            car.AddComponent<ContactLog>(&journal);
        });
    }
};

TEST_F(SceneLoadJoinTest, CollidersOfASceneLoadedInAFrameJoinInThatFrame) {
    engine.scenes().LoadScene("Field");
    const int64_t stepsBefore = world.stepCount();
    Step();  // the load frame: its step ran before the scene existed
    EXPECT_EQ(world.pendingColliderCount(), 0) << "joined before the scene's first step";
    EXPECT_EQ(world.staticColliderCount(), kTiles);
    EXPECT_EQ(world.movingColliderCount(), 1);
    EXPECT_TRUE(journal.empty());

    Step();
    EXPECT_EQ(world.stepCount(), stepsBefore + 2);
    // The car sits on tiles 0 and 1 (touching counts); tiles never meet each other, and the
    // tile moved by its start before the first step still joined as a static tile.
    EXPECT_EQ(Of(journal, "Car"), (Journal{"Car enter Tile0", "Car enter Tile1"}));
    EXPECT_EQ(journal.size(), 4u);
    EXPECT_EQ(world.staticColliderCount(), kTiles);
    EXPECT_EQ(world.movingColliderCount(), 1);

    // Once stepped, a move is a move again.
    FindObject("Nudged")->transform().SetPosition({50, 0, 50});
    Step();
    EXPECT_EQ(world.staticColliderCount(), kTiles - 1);
    EXPECT_EQ(world.movingColliderCount(), 2);
}

TEST_F(SceneLoadJoinTest, ATileThatMovedBeforeItsFirstStepIsFoundWhereItNowIs) {
    engine.scenes().LoadScene("Field");
    Step();
    // Moved onto the car before any step has seen it (and moved again by its own start).
    FindObject("Nudged")->transform().SetPosition({1, 0, 0.5f});
    Step();
    EXPECT_NE(std::count(journal.begin(), journal.end(), "Car enter Nudged"), 0);
    EXPECT_EQ(world.staticColliderCount(), kTiles) << "it joined where it was put";
    RaycastHit hit;
    // Its old place is empty now (the neighbours' edges stop a metre short of it).
    EXPECT_FALSE(world.Raycast({14, 5, 0}, {0, -1, 0}, 20, PhysicsWorld::kAllLayers, hit));
    ASSERT_TRUE(world.Raycast({1.5f, 5, 1.2f}, {0, -1, 0}, 20, PhysicsWorld::kAllLayers, hit));
    EXPECT_EQ(hit.collider->object().name(), "Nudged");
}

TEST_F(SceneLoadJoinTest, AFieldUnloadedAfterItsFirstStepLeavesNothingBehind) {
    engine.scenes().LoadScene("Field");
    Step();
    engine.scenes().LoadScene("Empty");
    Step();
    EXPECT_EQ(world.staticColliderCount(), 0);
    EXPECT_EQ(world.movingColliderCount(), 0);
    EXPECT_EQ(world.pendingColliderCount(), 0);
    EXPECT_EQ(world.pairCount(), 0);
    journal.clear();
    engine.scenes().LoadScene("Field");
    Step(2);
    EXPECT_EQ(Of(journal, "Car"), (Journal{"Car enter Tile0", "Car enter Tile1"}))
        << "loaded again, it meets the same tiles afresh";
}

}  // namespace
}  // namespace furrow::test
