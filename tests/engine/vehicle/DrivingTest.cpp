// The driving model: top speeds, braking, steering and the turning circle.

#include <algorithm>
#include <ostream>
#include <vector>

#include "tests/engine/vehicle/VehicleFixture.h"

namespace furrow::test {
namespace {

// Checks the driving model against figures worked out from the vehicle's own tuning fields: top
// speeds, stopping distances, steering, engine readouts and where an obstacle halts it. Most tests
// are tables: a case supplies controls and tuning, the fixture steps frames, and the result must
// fall between bounds derived from the formulas. Tuning is written to the controller before the
// first frame, so the whole drive runs under it. Vehicles start facing +Z unless told otherwise,
// so z measures travel and x measures sideways movement. The obstacle cases replace the world with
// a probe callback that tests segments against one post.
struct TopSpeedCase {
    const char* what;
    float maxSpeed;
    float maxReverseSpeed;
    float acceleration;
    // The sign picks which limit the test expects. Zero would be taken as reverse, so a case needs
    // a non-zero throttle.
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
    // Signed like the speed: the reverse limit is given as a positive number and negated here.
    const float top = c.throttle > 0 ? c.maxSpeed : -c.maxReverseSpeed;
    Controls(c.throttle);

    float previous = 0;
    // Negative means the top speed has not been reached yet.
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
            // Speed only grows during the run, so drag at the present speed is the strongest of
            // the whole second. Subtracting it throughout gives a lower bound, and leaving it out
            // gives the upper one. This needs a case that is still below its top speed after one
            // second; a limit reached earlier would undercut the lower bound.
            const float least = most - v.drag * s * s;
            EXPECT_GE(std::fabs(s), least - 0.06f) << c.what;
            EXPECT_LE(std::fabs(s), most + 0.06f) << c.what;
        }
        // The exact comparison depends on the speed being held at the limit itself rather than
        // creeping toward it.
        if (reachedAt < 0 && s == top) {
            reachedAt = static_cast<float>(i) * kFrame;
        }
    }
    EXPECT_FLOAT_EQ(v.speed(), top) << c.what;
    ASSERT_GT(reachedAt, 0) << c.what;
    const Vec3 p = v.transform().position();
    EXPECT_EQ(p.x, 0.0f) << "straight ahead, no drift";
    // Both sides are multiplied by the signed top speed so that one inequality serves both
    // directions. With top 11 reached after 5 s, z must be at least 11 * 15 = 165; with top -4
    // reached after 2 s, z must be at most -72.
    EXPECT_GE(p.z * top, top * top * (20 - reachedAt)) << c.what;
    EXPECT_LE(std::fabs(p.z), std::fabs(top) * 20) << c.what;
    EXPECT_FLOAT_EQ(v.heading(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TopSpeed,
                         ::testing::Values(TopSpeedCase{"tractor forward", 11, 4, 3, 1},
                                           TopSpeedCase{"tractor reverse", 11, 4, 3, -1},
                                           TopSpeedCase{"harvester forward", 6, 2.5f, 1.5f, 1},
                                           TopSpeedCase{"harvester reverse", 6, 2.5f, 1.5f, -1}),
                         [](const auto& paramInfo) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the index is used instead of the description, which
                             // contains spaces.
                             return "Case" + std::to_string(paramInfo.index);
                         });

enum class Holds { Brakes, Engine };
struct StopCase {
    const char* what;
    float throttle;
    bool brake;
    Holds by;  // what decelerates it besides the resistance: the brakes or the engine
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
    // The distance formulas below start from a steady top speed, so the test gives up here if ten
    // seconds were not enough to reach it.
    ASSERT_FLOAT_EQ(v0, v.maxSpeed);
    const float z0 = v.transform().position().z;

    Controls(c.throttle, 0, c.brake);
    int frames = 0;
    // Full reverse may carry the speed from positive to negative within one frame, so the loop
    // waits for "not above zero" rather than for zero itself.
    while (v.speed() > 0 && frames < FramesFor(60)) {
        engine.Step(kFrame);
        ++frames;
    }
    ASSERT_LE(v.speed(), 0.0f) << c.what << " never stopped";
    const float distance = v.transform().position().z - z0;
    // Stopping from v at a constant deceleration a takes v * v / (2 * a), for example 10 m from
    // speed 10 at 5. Drag fades as the vehicle slows, so counting it at full strength gives the
    // shortest possible distance and ignoring it gives the longest.
    const float resist = v.rollingResistance + v.drag * v0 * v0;
    // The distance covered in one fixed step at the starting speed, because stopping is resolved
    // only to a whole step.
    const float slack = v0 * Time::fixedDeltaTime;
    const float decel = c.by == Holds::Brakes ? v.brakeDeceleration : v.engineBraking;
    EXPECT_GE(distance, v0 * v0 / (2 * (decel + resist)) - slack) << c.what;
    EXPECT_LE(distance, v0 * v0 / (2 * (decel + v.rollingResistance)) + slack) << c.what;

    Run(5);
    // After the stop, a held reverse throttle must go on to the reverse limit, while the other
    // cases must stay at rest.
    const float settled = c.throttle < 0 ? -v.maxReverseSpeed : 0.0f;
    EXPECT_FLOAT_EQ(v.speed(), settled) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Stopping,
    ::testing::Values(StopCase{"throttle let go", 0, false, Holds::Engine},
                      StopCase{"brake button", 0, true, Holds::Brakes},
                      StopCase{"brake over full throttle", 1, true, Holds::Brakes},
                      StopCase{"full reverse brakes, then reverses", -1, false, Holds::Brakes}),
    [](const auto& paramInfo) { return "Case" + std::to_string(paramInfo.index); });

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
    // Measured from 0 so that a left turn reads as negative: a heading of 350 becomes -10.
    const float turned = AngleDelta(0, v.heading());
    EXPECT_GT(turned * c.headingSign, 5.0f) << "turned " << turned;
    EXPECT_GT(v.transform().position().x * c.sideSign, 0.1f);
    EXPECT_EQ(v.steerInput(), c.steer);
    // The wheel angle follows the sign of the steering input in both directions of travel, unlike
    // the heading, which flips when backing up.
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
    // A factor of 1 keeps the full lock at any speed, so the radius stays constant while the
    // vehicle accelerates.
    v.highSpeedSteerFactor = 1;
    Controls(0, 1, true);  // turn the wheels at standstill first
    Run(1);
    ASSERT_FLOAT_EQ(v.steerAngle(), v.maxSteerAngle);
    ASSERT_EQ(v.transform().position(), Vec3{});

    // The rear axle circles the turn centre at wheelbase / tan(lock); the pivot, half a
    // wheelbase ahead of it, at the hypotenuse.
    const float half = v.wheelbase / 2;
    const float rearRadius = v.wheelbase / std::tan(v.maxSteerAngle * kDeg2Rad);
    // The vehicle stands at the origin facing +Z with its rear axle half a wheelbase behind, and
    // steering right puts the centre on the +X side. With wheelbase 2 and a lock of 45 degrees the
    // rear radius is 2, the centre (2, 0, -1) and the pivot's radius the square root of 5, about
    // 2.236.
    const Vec3 centre{rearRadius, 0, -half};
    const float radius = std::sqrt(rearRadius * rearRadius + half * half);
    Controls(1, 1);
    float turned = 0;
    float last = v.heading();
    float worst = 0;
    // Summing small wrapped changes lets the total pass 360, which the heading alone could not
    // show. Running to 400 closes the circle with some overlap.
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

// A slow machine drawing long frames must turn on the same circle as a fast one: the path
// of a full-lock U-turn from rest, taken at 60 frames a second, is the one taken at 20, at 8
// and at 3 (a frame longer than the engine's step is run as several steps).
TEST_F(VehicleFixture, AFullLockUTurnFollowsTheSamePathAtAnyFrameRate) {
    struct Turn {
        float seconds = 0;
        float across = 0;  // how far the pivot ends up beside the line it came in on
        float ahead = 0;   // how far beyond its start the pivot got
    };
    auto uTurn = [&](float frame) {
        VehicleController& v = MakeVehicle("Tractor");
        // Farm tractor tuning: most of the lock kept at speed, a crawl at full lock.
        v.maxSpeed = 9;
        v.wheelbase = 2.2f;
        v.highSpeedSteerFactor = 0.6f;
        v.fullLockSpeed = 4;
        Controls(1, 1);
        Turn t;
        float turned = 0;
        float last = v.heading();
        while (turned < 180 && t.seconds < 30) {
            engine.Step(frame);
            t.seconds += frame;
            turned += AngleDelta(last, v.heading());
            last = v.heading();
            t.ahead = std::max(t.ahead, v.transform().position().z);
        }
        t.across = v.transform().position().x;
        Controls(0);
        Destroy(v.object());
        engine.Step(kFrame);
        return t;
    };
    const Turn reference = uTurn(kFrame);
    ASSERT_GT(reference.across, 1.0f) << "the reference never came about";
    for (const float frame : {1.0f / 20, 1.0f / 8, 1.0f / 3}) {
        const Turn t = uTurn(frame);
        // One frame of travel at full-lock speed is the most the end can be off by.
        const float slack = 4 * frame + 0.05f;
        EXPECT_NEAR(t.across, reference.across, slack) << 1 / frame << " frames a second";
        EXPECT_NEAR(t.ahead, reference.ahead, slack) << 1 / frame << " frames a second";
        EXPECT_NEAR(t.seconds, reference.seconds, frame + 1e-3f) << 1 / frame << " frames a second";
    }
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

// With a full-lock speed set, the governor's top speed falls with the steering input; a
// vehicle above it is slowed no harder than its brakes would.
TEST_F(VehicleFixture, TheGovernorHoldsAHardTurnToItsFullLockSpeed) {
    for (const float steer : {0.0f, 0.5f, -1.0f}) {
        VehicleController& v = MakeVehicle("Tractor", {100.0f * steer, 0, 0});
        v.maxSpeed = 9;
        v.fullLockSpeed = 4;
        Controls(1);
        Run(10);
        ASSERT_FLOAT_EQ(v.speed(), 9.0f);
        Controls(1, steer);
        float last = v.speed();
        for (int i = 0; i < FramesFor(10); ++i) {
            engine.Step(kFrame);
            ASSERT_GE(v.speed(), last - v.brakeDeceleration * Time::fixedDeltaTime - 1e-4f)
                << "steer " << steer << ": slowed harder than the brakes";
            last = v.speed();
        }
        EXPECT_NEAR(v.speed(), 9 - 5 * std::fabs(steer), 1e-3f) << "steer " << steer;
        Controls(0);
        Run(10);
        Destroy(v.object());
        engine.Step(kFrame);
    }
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

namespace furrow::test {
namespace {

// A post across the path, from x0 to x1 and 0.3 m deep around z = 10: a probe segment that
// touches it is blocked.
struct Post {
    float x0, x1;
    // Narrows the stretch t0..t1 of the segment that lies inside both slabs; the post is hit if
    // anything remains. From z = 8 to z = 10 along x = 0, a post from -0.1 to 0.1 gives u = 0.925
    // and w = 1.075, leaving 0.925..1, so it is blocked. Ending at z = 9.5 gives u of about 1.23,
    // beyond the end, so it is clear.
    bool Crossed(Vec3 a, Vec3 b) const {
        // Clip the segment against the post's slabs in x and z.
        float t0 = 0, t1 = 1;
        const float lo[2] = {x0, 9.85f}, hi[2] = {x1, 10.15f};
        const float from[2] = {a.x, a.z}, d[2] = {b.x - a.x, b.z - a.z};
        for (int k = 0; k < 2; ++k) {
            // A segment parallel to this slab would divide by almost zero. It either lies outside,
            // and so misses the post, or lies inside and puts no limit on t.
            if (std::fabs(d[k]) < 1e-9f) {
                if (from[k] < lo[k] || from[k] > hi[k]) {
                    return false;
                }
                continue;
            }
            float u = (lo[k] - from[k]) / d[k], w = (hi[k] - from[k]) / d[k];
            // A segment running toward lower coordinates meets the high face first, so entry and
            // exit are put in order.
            if (u > w) {
                std::swap(u, w);
            }
            t0 = std::max(t0, u);
            t1 = std::min(t1, w);
        }
        return t0 <= t1;
    }
};

struct FootprintCase {
    const char* what;
    float width, frontOverhang, rearOverhang;
    float throttle;  // + drives north from z = 0 to the post, - backs up to it from z = 20
    Post post;
    bool stops;
    float stopsAt;  // when it stops: how far from the post the pivot stands (m)
};
void PrintTo(const FootprintCase& c, std::ostream* os) {
    *os << c.what;
}
class Footprint : public VehicleFixture, public ::testing::WithParamInterface<FootprintCase> {};

TEST_P(Footprint, StopsWhereverTheLeadingEdgeMeetsAnObstacle) {
    const FootprintCase& c = GetParam();
    const bool forward = c.throttle > 0;
    VehicleController& v = MakeVehicle("Harvester", {0, 0, forward ? 0.0f : 20.0f});
    v.length = 4;
    v.width = c.width;
    v.frontOverhang = c.frontOverhang;
    v.rearOverhang = c.rearOverhang;
    v.obstacleProbe = [post = c.post](Vec3 a, Vec3 b) { return post.Crossed(a, b); };
    Controls(c.throttle);
    Run(8);
    const float z = v.transform().position().z;
    if (!c.stops) {
        // Two metres beyond the post's centre, in the direction of travel, proves that the pivot
        // got past it.
        EXPECT_TRUE(forward ? z > 12 : z < 8) << c.what << ": stopped at " << z;
        return;
    }
    EXPECT_EQ(v.speed(), 0.0f) << c.what;
    EXPECT_NEAR(std::fabs(10 - z), c.stopsAt, 0.2f) << c.what;
}

// Stopping distances are half the length, plus the overhang on the leading side, plus the post's
// half depth: 2 + 0.15 = 2.15, with the header 2 + 1.7 + 0.15 = 3.85, with the machine behind 2 +
// 2.5 + 0.15 = 4.65. Sideways, a width of 2.4 reaches 1.2, so a post from 0.9 to 1.1 is hit and
// one from 1.3 to 1.5 is missed.
INSTANTIATE_TEST_SUITE_P(
    Cases, Footprint,
    ::testing::Values(
        FootprintCase{"on the centre line", 0, 0, 0, 1, {-0.1f, 0.1f}, true, 2.15f},
        FootprintCase{"beside a line-only vehicle", 0, 0, 0, 1, {0.9f, 1.1f}, false, 0},
        FootprintCase{"under the vehicle's side", 2.4f, 0, 0, 1, {0.9f, 1.1f}, true, 2.15f},
        FootprintCase{"just past its side", 2.4f, 0, 0, 1, {1.3f, 1.5f}, false, 0},
        FootprintCase{"a header in front", 3.8f, 1.7f, 0, 1, {1.5f, 1.7f}, true, 3.85f},
        FootprintCase{"a machine behind", 2.4f, 0, 2.5f, -1, {-0.1f, 0.1f}, true, 4.65f},
        FootprintCase{"what sticks out behind is not in front",
                      2.4f,
                      0,
                      2.5f,
                      1,
                      {-0.1f, 0.1f},
                      true,
                      2.15f}),
    [](const auto& paramInfo) { return "Case" + std::to_string(paramInfo.index); });

// Held against a wall and steered, a vehicle pivots on a corner of its leading edge and
// drives off, forward or in reverse; the edge never crosses the wall.
struct WallCase {
    float throttle;
    float steer;
    float yaw;
};
void PrintTo(const WallCase& c, std::ostream* os) {
    *os << "throttle " << c.throttle << ", steer " << c.steer << ", yaw " << c.yaw;
}
class SteerOffAWall : public VehicleFixture, public ::testing::WithParamInterface<WallCase> {};

TEST_P(SteerOffAWall, PivotsOffItWithoutCrossingIt) {
    const WallCase& c = GetParam();
    const bool forward = c.throttle > 0;
    VehicleController& v = MakeVehicle("Tractor", {0, 0, forward ? 4.0f : 16.0f}, c.yaw);
    v.length = 4;
    v.width = 2.4f;
    const Post wall{-50, 50};
    v.obstacleProbe = [wall](Vec3 a, Vec3 b) { return wall.Crossed(a, b); };
    Controls(c.throttle);
    Run(5);
    ASSERT_EQ(v.speed(), 0.0f) << "never reached the wall";
    const Vec3 stuck = v.transform().position();
    Controls(c.throttle, c.steer);
    float away = 0;  // farthest the pivot got from where it was held
    for (int i = 0; i < FramesFor(6); ++i) {
        engine.Step(kFrame);
        away = std::max(away, Distance(v.transform().position(), stuck));
        for (const float side : {-0.5f, 0.5f}) {
            const Vec3 corner = v.transform().TransformPoint(
                {v.width * side, 0, v.length * (forward ? 0.5f : -0.5f)});
            ASSERT_TRUE(forward ? corner.z <= 9.86f : corner.z >= 10.14f)
                << "frame " << i << ": the edge crossed the wall at " << corner.z;
        }
    }
    EXPECT_GT(away, 4.0f);
    EXPECT_GT(std::fabs(AngleDelta(c.yaw, v.heading())), 60.0f);
    EXPECT_GT(std::fabs(v.speed()), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SteerOffAWall,
                         ::testing::Values(WallCase{1, 1, 0}, WallCase{1, -1, 20},
                                           WallCase{-1, 1, 0}, WallCase{-1, -1, -25}),
                         [](const auto& paramInfo) {
                             return "Case" + std::to_string(paramInfo.index);
                         });

}  // namespace
}  // namespace furrow::test
