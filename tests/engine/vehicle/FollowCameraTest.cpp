// The chase camera: behind its target in the same frame, damped heading, cuts on change.

#include "engine/vehicle/FollowCamera.h"
#include "tests/engine/vehicle/VehicleFixture.h"

namespace furrow::test {
namespace {

// Checks where the camera stands relative to a vehicle after whole engine frames, using the
// vehicle fixture with a driven tractor, a parked harvester and one camera. The helpers work out
// the settled place, the horizontal distance and the aiming error from the vehicle's present
// transform. Comparing them straight after a step shows whether the camera was placed after the
// vehicle moved.
class FollowCameraTest : public VehicleFixture {
protected:
    VehicleController& tractor = MakeVehicle("Tractor");
    VehicleController& harvester = MakeVehicle("Harvester", {40, 0, 40}, 180, false);
    FollowCamera& camera =
        engine.scenes().active().CreateObject("Camera").AddComponent<FollowCamera>();

    // Where the camera stands when settled behind `v`.
    Vec3 Behind(const VehicleController& v) const {
        const float r = v.heading() * kDeg2Rad;
        // Subtracts the heading's unit vector: at heading 90 that is (1, 0, 0), so the camera
        // stands at a smaller x than the vehicle.
        return v.transform().position() - Vec3{std::sin(r), 0, std::cos(r)} * camera.distance +
               Vec3::Up() * camera.height;
    }
    float HorizontalGap(const VehicleController& v) const {
        Vec3 d = camera.transform().position() - v.transform().position();
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
    // How far the camera looks away from its aim point, in degrees.
    float AimError(const VehicleController& v) const {
        Vec3 aim = v.transform().position() + Vec3::Up() * camera.lookHeight;
        Vec3 want = (aim - camera.transform().position()).Normalized();
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos
        // returns NaN.
        float c = std::clamp(Dot(want, camera.transform().forward()), -1.0f, 1.0f);
        return std::acos(c) * kRad2Deg;
    }
};

TEST_F(FollowCameraTest, SettlesBehindItsTargetAndKeepsItsDistanceEveryFrame) {
    camera.SetTarget(&tractor);
    Controls(1, 0.6f);
    float lag = 0;
    for (int i = 0; i < FramesFor(4); ++i) {
        engine.Step(kFrame);
        // Placed after the vehicle moved in this same frame.
        ASSERT_NEAR(HorizontalGap(tractor), camera.distance, 1e-3f) << "frame " << i;
        ASSERT_LT(AimError(tractor), 0.05f) << "frame " << i;
        // The gap and the aim hold on each frame even while the camera swings, so the damping
        // shows only as distance from the settled place.
        lag = std::max(lag, Distance(camera.transform().position(), Behind(tractor)));
    }
    EXPECT_GT(lag, 0.5f) << "a turning target is followed with a damped heading";

    Controls(1, 0);
    Run(5);
    EXPECT_TRUE(ApproxEqual(camera.transform().position(), Behind(tractor), 0.05f));
    EXPECT_LT(AimError(tractor), 0.05f);
}

TEST_F(FollowCameraTest, CutsToANewTargetOrAPlacedTarget) {
    camera.SetTarget(&tractor);
    Controls(1, 0.5f);
    Run(2);
    tractor.canControl = false;
    harvester.canControl = true;
    camera.SetTarget(&harvester);
    // A single frame is allowed, so a camera that glided over from the tractor would still be far
    // from the expected place.
    engine.Step(kFrame);
    EXPECT_EQ(camera.target.Get(), &harvester);
    EXPECT_TRUE(ApproxEqual(camera.transform().position(), Behind(harvester), 1e-3f));

    Run(1);
    harvester.Teleport({-30, 0, 5}, Quat::Euler(0, 45, 0));
    engine.Step(kFrame);
    EXPECT_TRUE(ApproxEqual(camera.transform().position(), Behind(harvester), 1e-3f));
}

TEST_F(FollowCameraTest, StaysPutWhenItsTargetIsGone) {
    camera.SetTarget(&tractor);
    Run(0.5f);
    const Vec3 at = camera.transform().position();
    // The camera keeps its handle to the destroyed vehicle, which must report itself dead and
    // leave the camera exactly where it was.
    Destroy(tractor.object());
    Run(0.5f);
    EXPECT_FALSE(camera.target.IsAlive());
    EXPECT_EQ(camera.transform().position(), at);
}

}  // namespace
}  // namespace furrow::test
