// A NaN or infinite frame time or time scale must not get into the clock: once there it
// stayed for good, with game time NaN, physics stopped and every vehicle at NaN.

#include <limits>
#include <ostream>

#include "engine/core/Log.h"
#include "tests/TestSupport.h"
#include "tests/engine/vehicle/VehicleFixture.h"

namespace furrow::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct BadClockCase {
    const char* label;
    float frameTime;  // used for one frame in place of the normal one
    float timeScale;  // set before that frame
};
void PrintTo(const BadClockCase& c, std::ostream* os) {
    *os << c.label;
}

class NonFiniteTime : public VehicleFixture, public ::testing::WithParamInterface<BadClockCase> {};

TEST_P(NonFiniteTime, LeavesTimePhysicsAndVehiclesFiniteAndRunning) {
    const BadClockCase& c = GetParam();
    VehicleController& v = MakeVehicle("Tractor");
    Controls(1);
    Run(1);
    const float timeBefore = Time::time;
    const int stepsBefore = Time::fixedStepCount;
    const Vec3 before = v.transform().position();

    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        Time::timeScale = c.timeScale;
        engine.Step(c.frameTime);
    }
    Run(1);

    for (float t : {Time::time, Time::deltaTime, Time::unscaledTime, Time::unscaledDeltaTime,
                    Time::timeSinceLevelLoad, Time::timeScale}) {
        EXPECT_TRUE(std::isfinite(t));
    }
    EXPECT_EQ(Time::timeScale, 1.0f) << "the last good time scale is kept";
    // One more second of driving after the bad frames: the clock and physics still move.
    EXPECT_GT(Time::time, timeBefore + 0.9f);
    EXPECT_GT(Time::fixedStepCount, stepsBefore + 40);
    const Vec3 after = v.transform().position();
    EXPECT_TRUE(std::isfinite(after.x) && std::isfinite(after.y) && std::isfinite(after.z));
    EXPECT_GT(Distance(after, before), 0.5f) << "the vehicle kept driving";
    EXPECT_TRUE(std::isfinite(v.speed()));
    // Three bad frames, one line for each kind of bad value.
    const int kinds = (std::isfinite(c.frameTime) ? 0 : 1) + (std::isfinite(c.timeScale) ? 0 : 1);
    EXPECT_EQ(static_cast<int>(log.Lines(LogLevel::Error).size()), kinds);
}

INSTANTIATE_TEST_SUITE_P(Cases, NonFiniteTime,
                         ::testing::Values(BadClockCase{"NaN frame", kNaN, 1},
                                           BadClockCase{"infinite frame", kInf, 1},
                                           BadClockCase{"minus infinite frame", -kInf, 1},
                                           BadClockCase{"NaN time scale", kFrame, kNaN},
                                           BadClockCase{"infinite time scale", kFrame, kInf},
                                           BadClockCase{"minus infinite scale", kFrame, -kInf},
                                           BadClockCase{"both NaN", kNaN, kNaN}));

TEST_F(VehicleFixture, ABadFrameTimeUsesTheLastGoodOne) {
    Run(0.5f);
    const float before = Time::time;
    engine.Step(kNaN);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, kFrame);
    EXPECT_FLOAT_EQ(Time::time, before + kFrame);
}

}  // namespace
}  // namespace furrow::test
