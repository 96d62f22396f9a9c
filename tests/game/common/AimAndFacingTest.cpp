// The aim reticle's tint and whole-pixel position, and billboards facing the level's camera.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/common/Aim_Manager.h"
#include "game/common/LookAtCamera.h"
#include "game/level/Level_Manager.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

using test::kFrame;

// ---------------------------------------------------------------- Aim_Manager

class AimManagerTest : public ::testing::Test {
protected:
    // The canvas stays inactive while its parts are built and wired, then goes active and runs one
    // frame. Aim_Manager therefore starts with all four references set, and the tests begin with
    // its start values and first aim position in place.
    AimManagerTest() {
        Screen::SetSize(1000, 700);
        canvasObject.SetActive(false);
        RectTransform::Ensure(canvasObject);
        canvas = &canvasObject.AddComponent<Canvas>();
        // An odd reference size makes canvas units fall between pixels.
        canvas->referenceResolution = {1280, 720};
        SceneObject& h = CreateObject("HorizontalAim", &canvasObject.transform());
        horizontal = &RectTransform::Ensure(h);
        // The fractional offsets keep the reticle off whole pixels, so that rounding has something
        // to do.
        horizontal->anchoredPosition = {33.3f, -12.7f};
        image = &h.AddComponent<Image>();
        SceneObject& v = CreateObject("VerticalAim", &canvasObject.transform());
        vertical = &RectTransform::Ensure(v);

        SceneObject& cam = CreateObject("MainCamera");
        // Pitch and yaw are both non-zero and differ, so a start angle that was never read, or was
        // read from the wrong axis, shows up.
        cam.transform().SetEulerAngles({10, 200, 0});
        camera = &cam.AddComponent<Camera>();

        aim = &canvasObject.AddComponent<Aim_Manager>();
        aim->horizontalAim = horizontal;
        aim->verticalAim = vertical;
        aim->mainCamera = camera;
        aim->aimCanvas = canvas;
        // Activation has to come after the assignments above, because the component reads those
        // references when it starts.
        canvasObject.SetActive(true);
        engine.Step(kFrame);
    }
    // The screen size is static and outlives the engine, so it is put back for the tests that run
    // after this one.
    ~AimManagerTest() override { Screen::SetSize(1280, 720); }

    static bool Whole(float v) { return v == std::round(v); }

    // The engine has to be declared before canvasObject, whose initialiser creates an object as
    // the fixture is being built.
    Engine engine;
    SceneObject& canvasObject = CreateObject("AimCanvas");
    Canvas* canvas = nullptr;
    RectTransform* horizontal = nullptr;
    RectTransform* vertical = nullptr;
    Image* image = nullptr;
    Camera* camera = nullptr;
    Aim_Manager* aim = nullptr;
};

TEST_F(AimManagerTest, StartRemembersTheReticleAndTheCameraAngles) {
    // The fixture never assigns aimImage; the manager finds it on the horizontal reticle's object.
    EXPECT_EQ(aim->aimImage.Get(), image);
    EXPECT_EQ(aim->cacheTransform, &canvasObject.transform());
    const Vec3 start = horizontal->transform().localPosition();
    // The start position is the local one, relative to the canvas, unlike aimPosition, which comes
    // from the world position. It is a plain copy, so exact equality holds.
    EXPECT_EQ(aim->startPos_HorizontalAim.x, start.x);
    EXPECT_EQ(aim->heightY, aim->startPos_HorizontalAim.y);
    EXPECT_NEAR(aim->startAngle.x, 10, 1e-3f);
    EXPECT_NEAR(aim->startAngle.y, 200, 1e-3f);
}

TEST_F(AimManagerTest, TargetDetectTintsRedAndBackToWhite) {
    aim->TargetDetect(true);
    EXPECT_EQ(image->color.x, 1);
    EXPECT_EQ(image->color.y, 0);
    EXPECT_EQ(image->color.z, 0);
    EXPECT_EQ(image->color.w, 1);
    aim->TargetDetect(false);
    EXPECT_EQ(image->color.x, 1);
    EXPECT_EQ(image->color.y, 1);
    EXPECT_EQ(image->color.z, 1);
    EXPECT_EQ(image->color.w, 1);
    // By name too, as scene events call it.
    ASSERT_TRUE(SendCall(canvasObject, "TargetDetect", true));
    // The reticle was white just before, so a green of 0 shows that the call by name reached the
    // method with its argument.
    EXPECT_EQ(image->color.y, 0);
}

TEST_F(AimManagerTest, AimPositionIsTheReticlesScreenPointInWholePixelsEveryFrame) {
    // A lambda, because the reticle moves during the test and the expected point must be worked
    // out again after each step.
    auto expected = [&] {
        const Vec3 p = horizontal->transform().position();
        return Vec2{std::round(p.x), std::round(p.y)};
    };
    const Vec3 raw = horizontal->transform().position();
    // If the reticle already sat on a whole pixel, the comparisons below would pass without any
    // rounding, so the test stops here.
    ASSERT_FALSE(Whole(raw.x) && Whole(raw.y)) << "the fixture should sit between pixels";
    EXPECT_EQ(aim->aimPosition.x, expected().x);
    EXPECT_EQ(aim->aimPosition.y, expected().y);

    // Refreshed without being asked: overwrite it, and move the reticle.
    aim->aimPosition = {-1, -1};
    // The reticle has not moved since the last frame, so the value can only return if the manager
    // recomputes it each frame and not just on a change.
    engine.Step(kFrame);
    EXPECT_EQ(aim->aimPosition.x, expected().x);
    horizontal->anchoredPosition = {-210.6f, 95.2f};
    engine.Step(kFrame);
    EXPECT_TRUE(Whole(aim->aimPosition.x) && Whole(aim->aimPosition.y));
    EXPECT_EQ(aim->aimPosition.x, expected().x);
    EXPECT_EQ(aim->aimPosition.y, expected().y);
    // The screen centre is the canvas's pivot: left of it and above it.
    EXPECT_LT(aim->aimPosition.x, 500);
    // 500 and 350 are half of the 1000 x 700 screen. Y grows upwards, so the positive offset of
    // 95.2 lands above the centre.
    EXPECT_GT(aim->aimPosition.y, 350);
}

TEST_F(AimManagerTest, AngleDifferenceIsAPlainSubtraction) {
    camera->transform().SetEulerAngles({350, 20, 0});
    ASSERT_TRUE(SendCall(canvasObject, "Add_Height"));
    // 350 - 10 gives 340, where the shortest turn would be -20. The yaw is 20 - 200 = -180.
    EXPECT_NEAR(aim->angleDifference.x, 340, 1e-3f);
    EXPECT_NEAR(aim->angleDifference.y, -180, 1e-3f) << "no wrapping across 0";
}

// ---------------------------------------------------------------- LookAtCamera

class LookAtCameraTest : public ::testing::Test {
protected:
    // The label stands off the camera's line of sight, so facing along the view and facing the
    // camera itself are different directions and the tests can tell them apart. No level manager
    // exists yet; each test decides when to add one.
    LookAtCameraTest() {
        rig.transform().SetPosition({0, 6, -12});
        rig.transform().LookAt({0, 0, 0});
        rig.AddComponent<Camera>();
        label.transform().SetPosition({4, 2, 3});
        billboard = &label.AddComponent<LookAtCamera>();
    }

    // The manager is inactive until playerCamera is set, so the billboard cannot find it without a
    // camera. Tests call this before the first frame or between frames, to cover both an early and
    // a late lookup.
    void AddLevelManager() {
        SceneObject& o = CreateObject("LevelManager");
        o.SetActive(false);
        o.AddComponent<Level_Manager>().playerCamera = &rig;
        o.SetActive(true);
    }

    // A dot product above 0.9999 allows about 0.8 degrees between the two directions. Opposite
    // directions give -1 and fail, so a label turned back to front is caught.
    static void ExpectParallel(Vec3 a, Vec3 b, const char* what) {
        EXPECT_GT(Dot(a.Normalized(), b.Normalized()), 0.9999f) << what;
    }

    Engine engine;
    SceneObject& rig = CreateObject("PlayerCamera");
    SceneObject& label = CreateObject("ZoneLabel");
    LookAtCamera* billboard = nullptr;
};

TEST_F(LookAtCameraTest, FacesAlongTheViewOfAMovingCameraAndStaysUpright) {
    AddLevelManager();
    // One frame is enough when the manager is there from the start: the camera is found before the
    // label's first turn. Only a lookup that succeeds later costs an extra frame.
    engine.Step(kFrame);
    ASSERT_TRUE(billboard->m_Camera.IsAlive());
    ExpectParallel(label.transform().forward(), rig.transform().forward(), "forward");
    ExpectParallel(label.transform().up(), rig.transform().up(), "up");

    // The camera swings round and rolls: the label follows, parallel (not pointed at it).
    rig.transform().SetPosition({-20, 3, 5});
    // The roll of 20 is copied too, so the label is upright as seen by the camera, not in the
    // world.
    rig.transform().SetRotation(Quat::Euler(15, 75, 20));
    engine.Step(kFrame);
    ExpectParallel(label.transform().forward(), rig.transform().forward(), "forward after");
    ExpectParallel(label.transform().up(), rig.transform().up(), "up after");
    const Vec3 toCamera = rig.transform().position() - label.transform().position();
    // A label turned to point at the camera would give 1 here. With the view direction copied, the
    // dot product is about -0.92.
    EXPECT_LT(Dot(label.transform().forward(), toCamera.Normalized()), 0.99f);
}

TEST_F(LookAtCameraTest, DoesNotTurnWithoutALevelManagerAndTurnsTheFrameAfterTheLookup) {
    const Quat start = label.transform().rotation();
    // Several frames without a manager show that the failed lookup does no harm and is tried
    // again, since the same billboard finds the camera further down.
    engine.RunFrames(3);
    EXPECT_FALSE(billboard->m_Camera.IsAlive());
    // q and -q are the same rotation, so the absolute value of the dot product is compared with 1.
    EXPECT_NEAR(std::fabs(Dot(label.transform().rotation(), start)), 1, 1e-6f);

    // The level's camera turns up later: the frame that finds it does not turn yet.
    AddLevelManager();
    engine.Step(kFrame);
    EXPECT_TRUE(billboard->m_Camera.IsAlive());
    EXPECT_NEAR(std::fabs(Dot(label.transform().rotation(), start)), 1, 1e-6f);
    engine.Step(kFrame);
    ExpectParallel(label.transform().forward(), rig.transform().forward(), "forward");
}

}  // namespace
}  // namespace furrow
