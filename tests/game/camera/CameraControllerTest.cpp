// The camera's three modes, its resets and its guards, driven through the frame loop.

#include "game/camera/CameraController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/InputSystem.h"
#include "engine/vehicle/FollowCamera.h"
#include "engine/vehicle/VehicleController.h"

namespace furrow {
namespace {

using Mode = CameraController::Mode;

// Each test scripts the input feed or moves the target, steps the engine, then reads the
// controller's own state and the camera's transform. The members initialise in declaration order,
// so the engine has to stay first: the input system, the scene and both objects are all made from
// it. The tests share no controller state, since gtest builds a new fixture for each one, but
// Time::timeScale is static and outlives them.
class CameraControllerTest : public ::testing::Test {
protected:
    Engine engine;
    InputSystem& input = engine.AddSystem(std::make_unique<InputSystem>());
    Scene& scene = engine.scenes().active();
    SceneObject& targetObj = scene.CreateObject("Tractor");
    SceneObject& camObj = scene.CreateObject("Camera");
    CameraController& cam = camObj.AddComponent<CameraController>();

    void SetUp() override { cam.target = &targetObj; }
    InputFeed& feed() { return input.feed(); }
    Transform& camT() { return camObj.transform(); }
    // A tap reads down in the next frame and up in the one after.
    void PressKeyAndStep(Key k) {
        // Running both frames lets the key come up again, so a second call with the same key
        // counts as a new press.
        feed().PressKey(k);
        engine.RunFrames(2);
    }
    float Yaw() const { return cam.m_transform->eulerAngles().y; }
};

TEST_F(CameraControllerTest, ChangeKeyCyclesTheModesAndEveryChangeResetsTheChase) {
    std::vector<Mode> seen;
    // Three presses go once round the cycle: the camera starts in SmoothFollow, so the third press
    // brings it back there.
    for (int i = 0; i < 3; ++i) {
        PressKeyAndStep(Key::C);
        seen.push_back(cam.mode);
    }
    EXPECT_EQ(seen, (std::vector<Mode>{Mode::MouseOrbit, Mode::Fixed, Mode::SmoothFollow}));

    // Another component writing the mode resets the chase state before the next step.
    targetObj.transform().SetPositionAndRotation({4, 0, 7}, Quat::Euler(0, 90, 0));
    // 12 is neither the old heading nor the new one, so reading 90 after the step proves that the
    // heading was taken afresh from the target's yaw.
    cam.m_smoothTargetAngle = 12;
    // This write bypasses the change key. The controller notices it by comparing mode with
    // m_prevMode, which is why m_prevMode has to catch up by the end of the step.
    cam.mode = Mode::Fixed;
    engine.Step(1 / 60.f);
    EXPECT_NEAR(cam.m_smoothTargetAngle, 90, 1e-3);
    // The last position must jump along with the target, or the next chase step would measure a
    // false velocity from the old place.
    EXPECT_TRUE(ApproxEqual(cam.m_smoothLastPos, {4, 0, 7}));
    // No targetFixedPosition is set here, so the target itself serves as the anchor.
    EXPECT_TRUE(ApproxEqual(camT().position(), {4, 0, 7})) << "fixed mode copies the anchor";
    EXPECT_EQ(cam.m_prevMode, Mode::Fixed);
}

TEST_F(CameraControllerTest, FixedModePrefersItsAnchor) {
    SceneObject& anchor = scene.CreateObject("Anchor");
    anchor.transform().SetPositionAndRotation({1, 2, 3}, Quat::Euler(10, 20, 0));
    // The target has not been moved to {1, 2, 3}, so the camera can only get that position from
    // the anchor.
    cam.targetFixedPosition = &anchor;
    cam.mode = Mode::Fixed;
    engine.Step(1 / 60.f);
    EXPECT_TRUE(ApproxEqual(camT().position(), {1, 2, 3}));
    EXPECT_LT(Angle(camT().rotation(), anchor.transform().rotation()), 0.01f);
}

TEST_F(CameraControllerTest, ChaseHeadingFollowsTravelFasterThanOneUnitPerSecondOnly) {
    const float dt = 1 / 60.f;
    // The first step takes the starting heading and position, which gives the later steps
    // something to measure travel from.
    engine.Step(dt);
    ASSERT_NEAR(cam.m_smoothTargetAngle, 0, 1e-3) << "the target faces +Z";
    // Slow drift sideways (0.9 units a second) and any vertical motion keep the heading.
    for (int i = 0; i < 60; ++i) {
        // With the climb included the speed would be about 3.1 units a second, well over the
        // threshold of 1. The heading holds only because the horizontal part, 0.9, is what counts.
        targetObj.transform().Translate({0.9f * dt, 3.0f * dt, 0}, Space::World);
        engine.Step(dt);
    }
    EXPECT_NEAR(cam.m_smoothTargetAngle, 0, 1e-3);
    // Fast reverse along -Z turns the heading round to 180.
    for (int i = 0; i < 240; ++i) {
        targetObj.transform().Translate({0, 0, -8.0f * dt}, Space::World);
        engine.Step(dt);
    }
    // 180 and -180 are the same heading and the angle may settle on either, hence the absolute
    // value.
    EXPECT_NEAR(std::fabs(cam.m_smoothTargetAngle), 180, 1.0);
    // The horizontal distance is exact every frame; the camera looks along the travel.
    Vec3 d = targetObj.transform().position() - camT().position();
    // Height is left out of the distance: the setting fixes the gap on the ground plane only.
    EXPECT_NEAR(std::hypot(d.x, d.z), cam.smoothFollowSettings.distance, 1e-3);
    EXPECT_LT(camT().forward().z, -0.5f);
}

TEST_F(CameraControllerTest, WithoutVelocityFollowTheHeadingDampsTowardTheTargetYaw) {
    cam.smoothFollowSettings.followVelocity = false;
    targetObj.transform().SetRotation(Quat::Euler(0, 90, 0));
    for (int i = 0; i < 10; ++i) {
        // The target faces +X but slides along -Z at 10 units a second. If velocity still steered
        // the chase, the heading would swing towards 180 instead of 90.
        targetObj.transform().Translate({0, 0, -10.0f / 60}, Space::World);
        engine.Step(1 / 60.f);
    }
    // The wanted heading is already at 90 here, while the camera's own yaw is still easing towards
    // it. That is why Yaw() is sampled now and again after 300 more frames.
    EXPECT_NEAR(cam.m_smoothTargetAngle, 90, 1e-3);
    float early = Yaw();
    engine.RunFrames(300);
    EXPECT_GT(early, 1.0f);
    EXPECT_NEAR(Yaw(), 90, 0.5f);
}

TEST_F(CameraControllerTest, PausedFramesLeaveTheChaseStateFiniteAndUnchanged) {
    engine.RunFrames(5);
    // The target moves just before the pause, so a paused frame that still updated the chase would
    // change the values compared below.
    targetObj.transform().SetPosition({3, 0, 3});
    // A scale of 0 gives frames of zero length, where dividing the distance moved by the frame
    // time would yield infinity or NaN.
    Time::timeScale = 0;
    Vec3 last = cam.m_smoothLastPos, vel = cam.m_smoothVelocity;
    float angle = cam.m_smoothTargetAngle;
    engine.RunFrames(10);
    EXPECT_EQ(cam.m_smoothLastPos, last);
    EXPECT_EQ(cam.m_smoothVelocity, vel);
    EXPECT_EQ(cam.m_smoothTargetAngle, angle);
    // The checks above are EXPECT, not ASSERT, so a failure still reaches this line and the static
    // time scale is restored for later tests.
    Time::timeScale = 1;
    engine.RunFrames(2);
    for (float v : {cam.m_smoothVelocity.x, cam.m_smoothVelocity.z, cam.m_smoothTargetAngle,
                    camT().position().x, camT().position().y}) {
        EXPECT_TRUE(std::isfinite(v));
    }
}

TEST_F(CameraControllerTest, OrbitClampsPitchAndDistanceAndKeepsTheScrolledDistance) {
    cam.mode = Mode::MouseOrbit;
    // Mouse Y is subtracted from the pitch: -1000 ends at the upper limit of 80, and +1000 further
    // down ends at the lower limit of -20.
    feed().AddAxisDelta("Mouse Y", -1000);  // pitch far past the top
    feed().AddAxisDelta("Mouse ScrollWheel", -100);
    engine.Step(1 / 60.f);
    EXPECT_FLOAT_EQ(cam.m_orbitY, 80);
    // The clamped distance is written back into the settings, so the zoom lasts after the wheel
    // stops. A negative scroll zooms out to 50, a positive one in to 5.
    EXPECT_FLOAT_EQ(cam.orbitSettings.distance, 50);
    feed().AddAxisDelta("Mouse Y", 1000);
    feed().AddAxisDelta("Mouse ScrollWheel", 100);
    engine.Step(1 / 60.f);
    EXPECT_FLOAT_EQ(cam.m_orbitY, -20);
    EXPECT_FLOAT_EQ(cam.orbitSettings.distance, 5);
    // The camera eases to its distance, so it gets many frames without input before its real
    // position is measured.
    engine.RunFrames(600);
    EXPECT_NEAR(Distance(camT().position(), targetObj.transform().position()), 5, 0.05);
}

TEST_F(CameraControllerTest, OrbitStartingJustBelowFullCirclePitchStartsAtTheTop) {
    // Switching the object off and on makes the controller read its orbit angles from the
    // transform again, this time with the new tilt.
    camObj.SetActive(false);
    camT().SetRotation(Quat::Euler(-5, 0, 0));  // tilted slightly up: reads back as 355
    camObj.SetActive(true);
    EXPECT_NEAR(cam.m_orbitY, 355, 1e-2);
    cam.mode = Mode::MouseOrbit;
    engine.Step(1 / 60.f);
    // The pitch is clamped as it was read, without wrapping: 355 is above 80 and becomes 80,
    // whereas -5 would have lain within -20 to 80 and stayed.
    EXPECT_FLOAT_EQ(cam.m_orbitY, 80);
}

TEST_F(CameraControllerTest, ResetToForwardStandsExactlyBehindAlongMinusZ) {
    targetObj.transform().SetPositionAndRotation({5, 1, 5}, Quat::Euler(0, 135, 0));
    cam.ResetCamToForward();
    // The camera stands ten units back along the world's Z axis, from z = 5 to z = -5. The
    // target's yaw of 135 plays no part.
    EXPECT_TRUE(ApproxEqual(camT().position(), {5, 1, -5}));
    EXPECT_TRUE(ApproxEqual(camT().forward(), {0, 0, 1}));
    // The orbit state is set along with the transform, so orbiting afterwards carries on from this
    // view.
    EXPECT_FLOAT_EQ(cam.m_orbitDistance, cam.orbitSettings.distance);
    EXPECT_NEAR(cam.m_orbitX, 0, 1e-3);
}

TEST_F(CameraControllerTest, ChangeCameraStepsTheNewModeAtOnce) {
    SceneObject& anchor = scene.CreateObject("Anchor");
    anchor.transform().SetPosition({9, 9, 9});
    cam.targetFixedPosition = &anchor;
    cam.mode = Mode::MouseOrbit;
    engine.Step(1 / 60.f);
    // No engine step follows this call, so the camera can be at the anchor only if ChangeCamera
    // runs the new mode itself.
    cam.ChangeCamera();
    EXPECT_EQ(cam.mode, Mode::Fixed);
    EXPECT_TRUE(ApproxEqual(camT().position(), {9, 9, 9}));
}

TEST_F(CameraControllerTest, FollowsTheVehicleThatTheRigsFollowCameraTargets) {
    SceneObject& rig = scene.CreateObject("Rig");
    auto& follow = rig.AddComponent<FollowCamera>();
    follow.SetEnabled(false);  // the controller places the camera; the follow camera names the car
    SceneObject& harvester = scene.CreateObject("Harvester");
    auto& car = harvester.AddComponent<VehicleController>();
    // Forty units from the rig, the distance check below cannot pass for a camera that chases
    // something near the origin.
    harvester.transform().SetPosition({40, 0, 0});
    SceneObject& camera = scene.CreateObject("MainCamera", &rig.transform());
    auto& controller = camera.AddComponent<CameraController>();
    // The car is named only after the controller was added, and the controller's own target is
    // never set here, so it has to pick the car up from the follow camera while frames run.
    follow.target = &car;
    engine.RunFrames(2);
    EXPECT_EQ(controller.target.Get(), &harvester);
    Vec3 d = harvester.transform().position() - camera.transform().position();
    EXPECT_NEAR(std::hypot(d.x, d.z), controller.smoothFollowSettings.distance, 1e-3);
}

}  // namespace
}  // namespace furrow
