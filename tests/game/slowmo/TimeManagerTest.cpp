// Slow motion on the global time scale, with the physics step kept in proportion.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/level/TimeManager.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

using test::kFrame;

// Checks how the time scale drops to 0.05, stays there and climbs back to 1, with the physics step
// at 0.02 times the scale throughout. DoSlowmotion(false) holds the slow speed until ResetTime
// starts a gradual rise or NormaliseTime ends it at once, while DoSlowmotion(true) lasts only
// until the next frame. The engine has to be stepped for recovery to advance.
class TimeManagerTest : public ::testing::Test {
protected:
    // The tolerance loosens only the scale. The step is compared with the actual scale, so it
    // stays strict even mid-recovery.
    void ExpectSpeed(float scale, float tolerance = 1e-5f) {
        EXPECT_NEAR(Time::timeScale, scale, tolerance);
        EXPECT_NEAR(Time::fixedDeltaTime, 0.02f * Time::timeScale, 1e-7f)
            << "the physics step must follow the time scale";
    }

    Engine engine;
    TimeManager& slowmo = CreateObject("TimeManager").AddComponent<TimeManager>();
};

TEST_F(TimeManagerTest, HeldSlowMotionRecoversLinearlyInRealTimeAfterReset) {
    LogCapture log;
    slowmo.DoSlowmotion(false);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.05f);
    EXPECT_NEAR(Time::fixedDeltaTime, 0.001f, 1e-7f);
    EXPECT_TRUE(log.Contains("0.05 0.001"));

    engine.RunFrames(120);
    ExpectSpeed(0.05f);

    slowmo.ResetTime();
    // Recovery gains 0.5 per real second: 0.05 + 0.5 = 0.55, and 0.02 * 0.55 = 0.011. Measured in
    // slowed time it would lag far behind.
    engine.RunRealSeconds(1.0f);
    // One 60 Hz frame either side of the second is 1/120 of a time-scale unit.
    ExpectSpeed(0.55f, 0.01f);
    EXPECT_NEAR(Time::fixedDeltaTime, 0.011f, 0.0002f);

    engine.RunRealSeconds(0.8f);
    EXPECT_LT(Time::timeScale, 1.0f) << "the rise is gradual, not a jump";
    ExpectSpeed(0.95f, 0.01f);

    // 1.9 s in all, give or take a frame.
    engine.RunRealSeconds(0.12f);
    // Exact equality holds because the rise is capped: 0.05 + 1.92 * 0.5 would be 1.01.
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);

    engine.RunFrames(60);
    ExpectSpeed(1.0f);
}

TEST_F(TimeManagerTest, RevertingSlowMotionSnapsBackInTheNextFrame) {
    slowmo.DoSlowmotion(true);
    ExpectSpeed(0.05f);
    engine.Step(kFrame);
    ExpectSpeed(1.0f);
}

TEST_F(TimeManagerTest, NormaliseTimeEndsHeldSlowMotionAtOnce) {
    slowmo.DoSlowmotion(false);
    slowmo.NormaliseTime();
    ExpectSpeed(1.0f);
    engine.RunFrames(10);
    ExpectSpeed(1.0f);
}

TEST_F(TimeManagerTest, PauseIsLeftAloneDuringRecovery) {
    slowmo.DoSlowmotion(false);
    slowmo.ResetTime();
    // Zero means paused. A second of recovery would otherwise add 0.5.
    Time::timeScale = 0;
    engine.RunRealSeconds(1.0f);
    EXPECT_EQ(Time::timeScale, 0.0f);
}

TEST_F(TimeManagerTest, SpeedsSetElsewhereAreDrawnBackToNormal) {
    struct Case {
        const char* what;
        float start;
        float afterQuarterSecond;
    } cases[] = {
        {"above normal is cut", 1.5f, 1.0f},
        {"half speed rises by an eighth", 0.5f, 0.625f},
        {"normal stays", 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Time::timeScale = c.start;
        // A quarter second adds 0.125 to a low scale, while a scale above 1 drops to 1 in the same
        // step.
        engine.Step(0.25f);
        ExpectSpeed(c.afterQuarterSecond);
    }
}

TEST_F(TimeManagerTest, ZeroRecoveryLengthReturnsToNormalInsteadOfBreakingTime) {
    slowmo.slowdownLength = 0;
    slowmo.DoSlowmotion(false);
    slowmo.ResetTime();
    // A zero-length frame over a zero recovery length would be 0 / 0, which is NaN, if it were
    // divided out.
    engine.Step(0);
    EXPECT_FALSE(std::isnan(Time::timeScale));
    ExpectSpeed(1.0f);
}

}  // namespace
}  // namespace furrow
