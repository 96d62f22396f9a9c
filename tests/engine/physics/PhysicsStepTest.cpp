// Physics steps follow game time: none while paused, a steady count per real second in slow
// motion when the step is scaled with the time scale.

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
        engine.RunRealSeconds(2, 1.0f / 60.0f);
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
