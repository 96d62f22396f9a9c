// Who answers the controls, placing vehicles by hand, ground, determinism.

#include <optional>
#include <ostream>
#include <vector>

#include "tests/engine/vehicle/VehicleFixture.h"

namespace furrow::test {
namespace {

// Drives vehicles through the scripted axes and checks which of them respond, how they come to
// rest and how they treat a transform written from outside. Values pushed by Controls stay in the
// input feed until the next call, so several vehicles here must stand still while the throttle is
// held. Run and engine.Step then advance whole frames, and the results are read back from the
// controller and its transform. Resting positions are compared exactly, so the slightest creep
// fails. Two tests build their own engine: one to repeat a drive from scratch, one to begin
// without a vehicle system.
TEST_F(VehicleFixture, ClearingTheControlFlagBrakesToRestAndIgnoresTheControls) {
    VehicleController& v = MakeVehicle("Tractor");
    Controls(1, 0.5f);
    Run(10);
    const float v0 = v.speed();
    ASSERT_GT(v0, 5.0f);

    v.canControl = false;
    float previous = v0;
    int frames = 0;
    while (v.speed() > 0) {
        engine.Step(kFrame);
        ++frames;
        ASSERT_LE(v.speed(), previous) << "never speeds up";
        previous = v.speed();
        // Ends the test after ten seconds of frames; without this bound a vehicle that kept
        // rolling would leave the loop running for good.
        ASSERT_LT(frames, FramesFor(10));
    }
    // No slower than the brake alone would stop it.
    EXPECT_LE(frames * kFrame, v0 / v.brakeDeceleration + 2 * kFrame);
    // The feed still holds throttle 1 and steer 0.5, so these zeros show that the controller
    // reports the inputs it acts on, not the raw axes.
    EXPECT_EQ(v.throttleInput(), 0.0f);
    EXPECT_EQ(v.steerInput(), 0.0f);
    EXPECT_TRUE(v.brakeInput());

    const Vec3 stopped = v.transform().position();
    Run(2);
    EXPECT_EQ(v.transform().position(), stopped) << "controls still held, nothing moves";
}

TEST_F(VehicleFixture, OnlyTheFlaggedVehicleDrives) {
    VehicleController& tractor = MakeVehicle("Tractor", {0, 0, 0}, 0, true);
    VehicleController& harvester = MakeVehicle("Harvester", {20, 0, 0}, 90, false);
    const Quat harvesterTurn = harvester.transform().rotation();
    Controls(1, 0.3f);
    Run(3);
    EXPECT_GT(tractor.transform().position().z, 3.0f);
    EXPECT_EQ(harvester.transform().position(), (Vec3{20, 0, 0}));
    EXPECT_EQ(harvester.transform().rotation(), harvesterTurn);
    EXPECT_EQ(harvester.speed(), 0.0f);

    // Handing the controls over, as the level does when the player changes vehicle.
    tractor.canControl = false;
    // Both vehicles read the same axes. If the tractor's flag were left set, the two would drive
    // off together on the one held throttle.
    harvester.canControl = true;
    Run(3);
    EXPECT_EQ(tractor.speed(), 0.0f);
    EXPECT_GT(harvester.speed(), 3.0f);
    EXPECT_GT(harvester.transform().position().x, 23.0f) << "drives along its own heading";
}

enum class Placement { Teleport, WriteTransform, WritePositionOnly };

// GoogleTest finds this overload by argument type and uses it to print the parameter. The
// enumerator's value is the index into the names, so both lists must keep the same order and
// length.
void PrintTo(Placement p, std::ostream* os) {
    static const char* kNames[] = {"Teleport", "WriteTransform", "WritePositionOnly"};
    *os << kNames[static_cast<int>(p)];
}

class PlacedByHand : public VehicleFixture, public ::testing::WithParamInterface<Placement> {};

TEST_P(PlacedByHand, StandsStillWhereItWasPut) {
    VehicleController& v = MakeVehicle("Tractor");
    Controls(1, 0.4f);
    Run(6);
    ASSERT_GT(v.speed(), 5.0f);
    const int placements = v.placements();

    Vec3 to{50, 0, -20};
    float heading = 90;
    Transform& t = v.transform();
    switch (GetParam()) {
        case Placement::Teleport:
            v.Teleport(to, Quat::Euler(0, heading, 0));
            break;
        case Placement::WriteTransform:
            t.SetPositionAndRotation(to, Quat::Euler(0, heading, 0));
            break;
        case Placement::WritePositionOnly:
            // A position-only write leaves the rotation alone, so the heading to expect is
            // whatever six seconds of steering produced, read here rather than the 90 used by the
            // other two ways.
            heading = v.heading();
            t.SetPosition(to);
            break;
    }
    // The throttle is released before the next frame runs; otherwise the vehicle would set off
    // from its new place and the exact position check below could not hold.
    Controls(0);
    Run(1);
    EXPECT_EQ(v.speed(), 0.0f);
    EXPECT_EQ(v.velocity(), Vec3{});
    EXPECT_EQ(v.steerAngle(), 0.0f);
    EXPECT_EQ(t.position(), to) << "no old velocity carried over";
    EXPECT_NEAR(AngleDelta(heading, v.heading()), 0.0f, 1e-3f);
    // The count is taken relative to the value before the move, and a full second of frames has
    // run since, so a placement noticed again on later frames would show up here.
    EXPECT_EQ(v.placements(), placements + 1);

    // From rest, along the new heading.
    Controls(1);
    engine.Step(kFrame);
    const float moved = Distance(t.position(), to);
    // Acceleration times kFrame squared is the distance covered in one frame at the speed gained
    // in one frame. The bound allows four times that, far less than any leftover speed of 5 or
    // more would give.
    EXPECT_LE(moved, v.acceleration * 4 * kFrame * kFrame + 1e-5f) << "no jump";
    Run(2);
    const Vec3 d = t.position() - to;
    const float r = heading * kDeg2Rad;
    // The projection on the heading equals the full length only when the path runs straight along
    // it. For heading 90 the unit vector is (1, 0, 0), so sideways or backward travel would make
    // the left side smaller.
    EXPECT_NEAR(Dot(d, Vec3{std::sin(r), 0, std::cos(r)}), d.Length(), 1e-3f);
    EXPECT_GT(d.Length(), 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacedByHand,
                         ::testing::Values(Placement::Teleport, Placement::WriteTransform,
                                           Placement::WritePositionOnly));

TEST_F(VehicleFixture, TurningByHandKeepsThePositionAndTakesTheHeading) {
    // Hitching turns the tractor to the machine's rotation and leaves it where it is.
    VehicleController& v = MakeVehicle("Tractor", {4, 0, 4});
    Controls(1);
    Run(2);
    const Vec3 at = v.transform().position();
    v.transform().SetRotation(Quat::Euler(0, 270, 0));
    Controls(0);
    Run(0.5f);
    EXPECT_EQ(v.transform().position(), at);
    EXPECT_NEAR(AngleDelta(270, v.heading()), 0.0f, 1e-3f);
}

TEST_F(VehicleFixture, FollowsTheGroundProbeAndPitchesWithTheSlope) {
    VehicleController& v = MakeVehicle("Tractor");
    // Driven by the same axes but given no probe, so it serves as the level reference for the
    // speed comparison.
    VehicleController& flat = MakeVehicle("OnTheFlat", {10, 0, 0});
    // A ramp rising 1 in 10 toward +Z, with a hole (no ground) past z = 30.
    v.groundProbe = [](Vec3 p) -> std::optional<float> {
        if (p.z > 30) {
            return std::nullopt;
        }
        return 0.1f * std::max(p.z, 0.0f);
    };
    Controls(1);
    Run(3);
    Vec3 p = v.transform().position();
    ASSERT_GT(p.z, 3.0f);
    EXPECT_NEAR(p.y, 0.1f * p.z, 1e-4f);
    // Nose up reads as a pitch just below 360.
    EXPECT_NEAR(v.transform().eulerAngles().x, 360.0f - std::atan(0.1f) * kRad2Deg, 1e-2f);
    EXPECT_EQ(v.speed(), flat.speed()) << "the slope does not change the speed";

    Run(20);
    p = v.transform().position();
    ASSERT_GT(p.z, 35.0f);
    // The last height found before the hole is just under 0.1 * 30 = 3. The tolerance of 0.05
    // corresponds to a last probe up to half a metre short of the edge.
    EXPECT_NEAR(p.y, 3.0f, 0.05f) << "keeps its height where the probe finds nothing";
}

TEST_F(VehicleFixture, WithoutAProbeStaysAtThePlacedHeight) {
    VehicleController& v = MakeVehicle("Tractor", {0, 2.5f, 0});
    Controls(1, 0.5f);
    Run(3);
    EXPECT_EQ(v.transform().position().y, 2.5f);
    EXPECT_NEAR(v.transform().eulerAngles().x, 0.0f, 1e-3f);
}

// A scripted drive: throttle, steering both ways, a brake pulse, reverse.
struct Pose {
    Vec3 position;
    Quat rotation;
    float speed;
    // Compares every float exactly, with no tolerance, so the smallest difference between two
    // drives counts. A NaN in either pose also makes them unequal.
    bool operator==(const Pose&) const = default;
};

Pose ScriptedDrive() {
    Engine engine;
    InputFeed& feed = engine.AddSystem(std::make_unique<InputSystem>()).feed();
    engine.AddSystem(std::make_unique<VehicleSystem>());
    SceneObject& o = engine.scenes().active().CreateObject("Tractor");
    auto& v = o.AddComponent<VehicleController>();
    v.canControl = true;
    for (int frame = 0; frame < 900; ++frame) {
        // This is script time, not engine time: 900 frames give t just under 15 s, while the
        // uneven steps add up to 300/30 + 600/75 = 18 s. Throttle reverses at frame 540, and the
        // brake is held for frames 361 to 389.
        float t = static_cast<float>(frame) / 60.0f;
        feed.SetAxis("Vertical", InputSources::Script, t < 9 ? 1.0f : -1.0f);
        feed.SetAxis("Horizontal", InputSources::Script, std::sin(t * 0.7f));
        feed.SetButton("Brake", InputSources::Script, t > 6 && t < 6.5f);
        // Uneven frames, the same on every run.
        engine.Step(frame % 3 == 0 ? 1.0f / 30.0f : 1.0f / 75.0f);
    }
    return {o.transform().position(), o.transform().rotation(), v.speed()};
}

TEST(VehicleDeterminism, TheSameInputsDriveTheSamePath) {
    const Pose first = ScriptedDrive();
    const Pose second = ScriptedDrive();
    EXPECT_EQ(first, second);
    // Two vehicles that never moved would also compare equal, so the drive has to have gone
    // somewhere.
    EXPECT_GT(first.position.Length(), 20.0f);
}

TEST(VehicleWithoutSystem, StandsStillUntilASystemRuns) {
    Engine engine;
    InputFeed& feed = engine.AddSystem(std::make_unique<InputSystem>()).feed();
    LogCapture logs;
    SceneObject& o = engine.scenes().active().CreateObject("Tractor");
    auto& v = o.AddComponent<VehicleController>();
    v.canControl = true;
    feed.SetAxis("Vertical", InputSources::Script, 1);
    engine.RunFrames(60);
    EXPECT_EQ(o.transform().position(), Vec3{});
    EXPECT_EQ(logs.Lines(LogLevel::Error),
              std::vector<std::string>{
                  "[vehicle] Tractor: no VehicleSystem is running; the vehicle stands still"});

    engine.AddSystem(std::make_unique<VehicleSystem>());
    engine.RunFrames(60);
    EXPECT_GT(o.transform().position().z, 0.5f);
    // The capture still holds the one line from before, so a size of 1 means that neither the
    // first 60 frames nor the later ones added another.
    EXPECT_EQ(logs.Lines(LogLevel::Error).size(), 1u);
}

TEST_F(VehicleFixture, ADisabledVehicleStaysAndComesBackAtRest) {
    VehicleController& v = MakeVehicle("Tractor");
    Controls(1);
    Run(3);
    v.object().SetActive(false);
    const Vec3 at = v.transform().position();
    Run(1);
    EXPECT_EQ(v.transform().position(), at);
    EXPECT_EQ(vehicles.vehicleCount(), 0);
    // Released while the vehicle is inactive, so that the single step after reactivation shows
    // leftover speed rather than fresh throttle.
    Controls(0);
    v.object().SetActive(true);
    engine.Step(kFrame);
    EXPECT_EQ(v.speed(), 0.0f);
    EXPECT_EQ(v.transform().position(), at);
    EXPECT_EQ(vehicles.vehicleCount(), 1);
}

}  // namespace
}  // namespace furrow::test
