// The driving model: top speeds, braking, steering and the turning circle.

#include <algorithm>
#include <ostream>
#include <vector>

#include "tests/engine/vehicle/VehicleFixture.h"

namespace furrow::test {
namespace {

struct TopSpeedCase {
    const char* what;
    float maxSpeed;
    float maxReverseSpeed;
    float acceleration;
    float throttle;
};
void PrintTo(const TopSpeedCase& c, std::ostream* os) {
    *os << c.what;
}

class TopSpeed : public VehicleFixture, public ::testing::WithParamInterface<TopSpeedCase> {};

TEST_P(TopSpeed, IsReachedAndNeverPassed) {
    const TopSpeedCase& c = GetParam();
    VehicleController& v = MakeVehicle("Tractor");
    v.maxSpeed = c.maxSpeed;
    v.maxReverseSpeed = c.maxReverseSpeed;
    v.acceleration = c.acceleration;
    const float top = c.throttle > 0 ? c.maxSpeed : -c.maxReverseSpeed;
    Controls(c.throttle);

    float previous = 0;
    float reachedAt = -1;
    const int frames = FramesFor(20);
    for (int i = 1; i <= frames; ++i) {
        engine.Step(kFrame);
        const float s = v.speed();
        ASSERT_LE(std::fabs(s), std::fabs(top)) << c.what << " frame " << i;
        ASSERT_GE(std::fabs(s), std::fabs(previous)) << c.what << ": full throttle never slows";
        previous = s;
        if (i == FramesFor(1)) {
            // Drive minus resistance, over one second.
            const float most = c.acceleration - v.rollingResistance;
            const float least = most - v.drag * s * s;
            EXPECT_GE(std::fabs(s), least - 0.06f) << c.what;
            EXPECT_LE(std::fabs(s), most + 0.06f) << c.what;
        }
        if (reachedAt < 0 && s == top) {
            reachedAt = static_cast<float>(i) * kFrame;
        }
    }
    EXPECT_FLOAT_EQ(v.speed(), top) << c.what;
    ASSERT_GT(reachedAt, 0) << c.what;
    const Vec3 p = v.transform().position();
    EXPECT_EQ(p.x, 0.0f) << "straight ahead, no drift";
    EXPECT_GE(p.z * top, top * top * (20 - reachedAt)) << c.what;
    EXPECT_LE(std::fabs(p.z), std::fabs(top) * 20) << c.what;
    EXPECT_FLOAT_EQ(v.heading(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TopSpeed,
                         ::testing::Values(TopSpeedCase{"tractor forward", 11, 4, 3, 1},
                                           TopSpeedCase{"tractor reverse", 11, 4, 3, -1},
                                           TopSpeedCase{"harvester forward", 6, 2.5f, 1.5f, 1},
                                           TopSpeedCase{"harvester reverse", 6, 2.5f, 1.5f, -1}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

struct StopCase {
    const char* what;
    float throttle;
    bool brake;
    bool brakes;  // decelerates at brakeDeceleration rather than by resistance alone
};
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.what;
}

class Stopping : public VehicleFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(Stopping, TakesTheDistanceItsDecelerationGives) {
    const StopCase& c = GetParam();
    VehicleController& v = MakeVehicle("Tractor");
    Controls(1);
    Run(10);
    const float v0 = v.speed();
    ASSERT_FLOAT_EQ(v0, v.maxSpeed);
    const float z0 = v.transform().position().z;

    Controls(c.throttle, 0, c.brake);
    int frames = 0;
    while (v.speed() > 0 && frames < FramesFor(60)) {
        engine.Step(kFrame);
        ++frames;
    }
    ASSERT_LE(v.speed(), 0.0f) << c.what << " never stopped";
    const float distance = v.transform().position().z - z0;
    const float resist = v.rollingResistance + v.drag * v0 * v0;
    const float slack = v0 * Time::fixedDeltaTime;
    const float decel = c.brakes ? v.brakeDeceleration : 0.0f;
    EXPECT_GE(distance, v0 * v0 / (2 * (decel + resist)) - slack) << c.what;
    EXPECT_LE(distance, v0 * v0 / (2 * (decel + v.rollingResistance)) + slack) << c.what;

    Run(5);
    const float settled = c.throttle < 0 ? -v.maxReverseSpeed : 0.0f;
    EXPECT_FLOAT_EQ(v.speed(), settled) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, Stopping,
                         ::testing::Values(StopCase{"coasting", 0, false, false},
                                           StopCase{"brake button", 0, true, true},
                                           StopCase{"brake over full throttle", 1, true, true},
                                           StopCase{"full reverse brakes, then reverses", -1, false,
                                                    true}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

struct SteerCase {
    float throttle;
    float steer;
    float headingSign;  // of the heading change
    float sideSign;     // of the sideways (x) travel
};
void PrintTo(const SteerCase& c, std::ostream* os) {
    *os << "throttle " << c.throttle << ", steer " << c.steer;
}

class Steering : public VehicleFixture, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(Steering, TurnsTheWayTheWheelsPoint) {
    const SteerCase& c = GetParam();
    VehicleController& v = MakeVehicle("Tractor");
    Controls(c.throttle, c.steer);
    Run(2);
    const float turned = AngleDelta(0, v.heading());
    EXPECT_GT(turned * c.headingSign, 5.0f) << "turned " << turned;
    EXPECT_GT(v.transform().position().x * c.sideSign, 0.1f);
    EXPECT_EQ(v.steerInput(), c.steer);
    EXPECT_GT(v.steerAngle() * c.steer, 0.0f);
}

// Forward, the nose goes where the wheels point; backing up with the wheels right, the
// tail swings right and the nose left.
INSTANTIATE_TEST_SUITE_P(Cases, Steering,
                         ::testing::Values(SteerCase{1, 1, 1, 1}, SteerCase{1, -1, -1, -1},
                                           SteerCase{-1, 1, -1, 1}, SteerCase{-1, -1, 1, -1}));

TEST_F(VehicleFixture, FullLockDrivesACircleOfTheWheelbasesRadius) {
    VehicleController& v = MakeVehicle("Tractor");
    v.maxSpeed = 3;
    v.highSpeedSteerFactor = 1;
    Controls(0, 1, true);  // turn the wheels at standstill first
    Run(1);
    ASSERT_FLOAT_EQ(v.steerAngle(), v.maxSteerAngle);
    ASSERT_EQ(v.transform().position(), Vec3{});

    // The rear axle circles the turn centre at wheelbase / tan(lock); the pivot, half a
    // wheelbase ahead of it, at the hypotenuse.
    const float half = v.wheelbase / 2;
    const float rearRadius = v.wheelbase / std::tan(v.maxSteerAngle * kDeg2Rad);
    const Vec3 centre{rearRadius, 0, -half};
    const float radius = std::sqrt(rearRadius * rearRadius + half * half);
    Controls(1, 1);
    float turned = 0;
    float last = v.heading();
    float worst = 0;
    for (int frames = 0; turned < 400; ++frames) {
        ASSERT_LT(frames, FramesFor(60)) << "never came round";
        engine.Step(kFrame);
        turned += AngleDelta(last, v.heading());
        last = v.heading();
        worst = std::max(worst, std::fabs(Distance(v.transform().position(), centre) - radius));
    }
    EXPECT_LT(worst, 1e-3f);
    EXPECT_FLOAT_EQ(v.speed(), 3.0f);
}

TEST_F(VehicleFixture, WheelsTurnAtTheirRateAndLessAtSpeed) {
    VehicleController& v = MakeVehicle("Tractor");
    Controls(0, 1, true);
    Run(0.2f);
    // 0.2 s of steering at 90 degrees a second, give or take one fixed step.
    EXPECT_NEAR(v.steerAngle(), 0.2f * v.steerSpeed, v.steerSpeed * Time::fixedDeltaTime);
    Run(1);
    EXPECT_FLOAT_EQ(v.steerAngle(), v.maxSteerAngle);

    Controls(1, 1);
    Run(15);
    ASSERT_FLOAT_EQ(v.speed(), v.maxSpeed);
    EXPECT_NEAR(v.steerAngle(), v.maxSteerAngle * v.highSpeedSteerFactor, 1e-4f);

    Controls(1, 0);
    Run(0.1f);
    EXPECT_GT(v.steerAngle(), 0.0f) << "the wheels come back at their rate, not at once";
    Run(1);
    EXPECT_EQ(v.steerAngle(), 0.0f);
}

TEST_F(VehicleFixture, EngineReadoutsFollowTheDrive) {
    VehicleController& v = MakeVehicle("Tractor");
    Run(1);
    EXPECT_EQ(v.engineRpm(), 0.0f);
    EXPECT_EQ(v.engineLoad(), 0.0f);
    Controls(1);
    Run(0.5f);
    EXPECT_EQ(v.engineLoad(), 1.0f);
    const float early = v.engineRpm();
    EXPECT_GT(early, 0.0f);
    Run(15);
    EXPECT_GT(v.engineRpm(), early);
    EXPECT_NEAR(v.engineRpm(), 1.0f, 1e-3f) << "full revs at the governed top speed";
    Controls(0);
    Run(60);
    EXPECT_EQ(v.speed(), 0.0f);
    EXPECT_NEAR(v.engineRpm(), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace furrow::test
