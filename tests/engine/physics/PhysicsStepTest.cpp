// Physics steps follow game time: none while paused, a steady count per real second in slow
// motion when the step is scaled with the time scale.

#include "tests/TestSupport.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace furrow::test {
namespace {

TEST(PhysicsStepTest, StepsPerRealSecondFollowTimeScaleOverStepLength) {
    struct Case {
        float timeScale;
        float fixedDeltaTime;
        int64_t stepsInTwoSeconds;
    };
    const Case cases[] = {{1, 0.02f, 100}, {0.05f, 0.001f, 100}, {0, 0.02f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "time scale " << c.timeScale);
        Engine engine;
        auto& world = engine.AddSystem(std::make_unique<PhysicsWorld>());
        Time::timeScale = c.timeScale;
        Time::fixedDeltaTime = c.fixedDeltaTime;
        engine.RunRealSeconds(2, kFrame);
        EXPECT_EQ(world.stepCount(), c.stepsInTwoSeconds);
    }
}

class PauseTest : public PhysicsTest {};

TEST_F(PauseTest, NothingEntersWhilePausedAndThePoseAtResumeCounts) {
    Box("Passed", {0, 0, 0}, {1, 1, 1});
    Box("Rest", {4, 0, 0}, {1, 1, 1});
    SceneObject& mover = Box("Mover", {-4, 0, 0}, {1, 1, 1});
    Step();
    Time::timeScale = 0;
    for (float x = -4; x <= 4; x += 0.25f) {
        mover.transform().SetPosition({x, 0, 0});
        Step();
    }
    EXPECT_TRUE(journal.empty());
    Time::timeScale = 1;
    Step();
    EXPECT_EQ(Of(journal, "Mover"), (Journal{"Mover enter Rest"}))
        << "a tile crossed while paused is never met";
}

}  // namespace
}  // namespace furrow::test

namespace furrow::test {
namespace {

// A vehicle set down overlapping a zone meets it in the first step only when it is marked as
// moving from the start; two colliders that both count as static never pair.
TEST_F(PhysicsTest, ColliderMovingFromTheStartMeetsWhatItAlreadyOverlaps) {
    struct Case {
        bool movesFromStart;
        Journal expected;
    };
    const Case cases[] = {{false, {}}, {true, {"Zone enter Tractor", "Tractor enter Zone"}}};
    for (const Case& c : cases) {
        journal.clear();
        SceneObject& zone = Box("Zone", {0, 0, 0}, {4, 2, 4});
        SceneObject& tractor = Engine::Current().scenes().active().CreateObject("Tractor");
        tractor.transform().SetPosition({1, 0, 0});
        tractor.AddComponent<BoxCollider>(Vec3{}, Vec3{2, 2, 3}, false).movesFromStart =
            c.movesFromStart;
        tractor.AddComponent<ContactLog>(&journal);
        Step(3);
        EXPECT_EQ(journal, c.expected) << "movesFromStart " << c.movesFromStart;
        Destroy(zone);
        Destroy(tractor);
        Step();
    }
}

}  // namespace
}  // namespace furrow::test
