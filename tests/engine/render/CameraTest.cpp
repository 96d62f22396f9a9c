// Camera projection between world and screen, and which camera is the main one.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace furrow {
namespace {

// At 4:3 the centre of this screen is (400, 300), and a horizontal half extent is 4/3 of the
// vertical one.
constexpr Vec2 kScreen{800, 600};
// Half of the default 60 degree vertical field of view: at a depth of 10 the view reaches 10 *
// 0.577 = 5.77 units above and below its axis.
const float kTan30 = std::tan(30 * kDeg2Rad);

// Members are built in the order declared, so the engine is there before the free CreateObject
// call, and the object before its camera.
class CameraTest : public ::testing::Test {
protected:
    Engine engine;
    SceneObject& obj = CreateObject("Camera");
    Camera& cam = obj.AddComponent<Camera>();
};

void ExpectNear(Vec3 actual, Vec3 expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

TEST_F(CameraTest, DefaultsMatchTheUsualLens) {
    // The edge cases built on kTan30 rest on this default, since they set no field of view of
    // their own.
    EXPECT_FLOAT_EQ(cam.fieldOfView, 60);
    EXPECT_FLOAT_EQ(cam.nearClipPlane, 0.3f);
    EXPECT_FLOAT_EQ(cam.farClipPlane, 1000);
    EXPECT_FALSE(cam.orthographic);
}

TEST_F(CameraTest, WorldToScreenCentreEdgesAndBehind) {
    const float aspect = kScreen.x / kScreen.y;
    // Screen points count from the bottom left, and z is the distance ahead in world units, not a
    // clip depth. The left edge case doubles both depth and offset and so still lands on x = 0. A
    // point behind is told only by its negative z: its x and y look like those of a visible one.
    struct Case {
        const char* what;
        Vec3 world;
        Vec3 screen;
    } cases[] = {
        {"centre", {0, 0, 10}, {400, 300, 10}},
        {"top edge", {0, 10 * kTan30, 10}, {400, 600, 10}},
        {"bottom edge", {0, -10 * kTan30, 10}, {400, 0, 10}},
        {"right edge", {10 * kTan30 * aspect, 0, 10}, {800, 300, 10}},
        {"left edge", {-20 * kTan30 * aspect, 0, 20}, {0, 300, 20}},
        {"behind", {0, 0, -5}, {400, 300, -5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(cam.WorldToScreenPoint(c.world, kScreen), c.screen);
    }
}

TEST_F(CameraTest, FollowsTheCameraPose) {
    obj.transform().SetPosition({5, 2, 0});
    obj.transform().SetRotation(Quat::Euler(0, 90, 0));  // looking along +X
    ExpectNear(cam.WorldToScreenPoint({15, 2, 0}, kScreen), {400, 300, 10});
    Vec3 right = cam.WorldToScreenPoint({15, 2, -1}, kScreen);
    EXPECT_GT(right.x, 400) << "-Z is to the right when looking along +X";
    // The camera stands at x = 5, so this point is 5 units behind it.
    EXPECT_LT(cam.WorldToScreenPoint({0, 2, 0}, kScreen).z, 0);

    // The view may take only position and rotation from the Transform. If the scale got in, the
    // depth of 10 would read as 10 / 3.
    obj.transform().SetLocalScale({3, 3, 3});
    ExpectNear(cam.WorldToScreenPoint({15, 2, 0}, kScreen), {400, 300, 10});
}

// With and without a lens shift, which the drawn picture (the matrices) and the screen
// mapping must take the same way.
constexpr Vec2 kShifts[] = {{0, 0}, {0.4f, -0.2f}};

TEST_F(CameraTest, MatricesAgreeWithTheScreenMapping) {
    obj.transform().SetPosition({1, 8, -6});
    obj.transform().SetRotation(Quat::Euler(35, 20, 0));
    for (bool ortho : {false, true}) {
        for (Vec2 shift : kShifts) {
            SCOPED_TRACE(testing::Message() << (ortho ? "orthographic" : "perspective") << " shift "
                                            << shift.x << "," << shift.y);
            cam.orthographic = ortho;
            cam.lensShift = shift;
            // Built anew in each round, after the fields are set, because both the projection kind
            // and the shift go into the matrix.
            Mat4 viewProj = cam.projectionMatrix(kScreen.x / kScreen.y) * cam.viewMatrix();
            for (Vec3 p : {Vec3{0, 0, 0}, Vec3{3, 1, 4}, Vec3{-2, 0.5f, 2}}) {
                Vec4 clip = viewProj * Vec4{p.x, p.y, p.z, 1};
                Vec3 s = cam.WorldToScreenPoint(p, kScreen);
                // A perspective matrix carries the view depth in w for the divide; an orthographic
                // one does not, so there is nothing to compare.
                if (!ortho) {
                    EXPECT_NEAR(clip.w, s.z, 1e-3f);
                }
                // The divide gives -1 to 1 across the screen, which is moved to 0 to 1 and then to
                // pixels: 0.5 becomes 0.75, or x = 600.
                EXPECT_NEAR((clip.x / clip.w * 0.5f + 0.5f) * kScreen.x, s.x, 1e-2f);
                EXPECT_NEAR((clip.y / clip.w * 0.5f + 0.5f) * kScreen.y, s.y, 1e-2f);
                EXPECT_NEAR(cam.viewMatrix().TransformPoint(p).z, s.z, 1e-3f);
            }
        }
    }
}

TEST_F(CameraTest, ALensShiftMovesThePictureNotTheView) {
    // The shift counts in half screens: 0.5 moves the centre from 400 to 600 across, and -0.5 from
    // 300 down to 150.
    cam.lensShift = {0.5f, -0.5f};
    const Vec3 ahead = cam.WorldToScreenPoint({0, 0, 10}, kScreen);
    EXPECT_NEAR(ahead.x, kScreen.x * 0.75f, 1e-2f) << "three quarters across";
    EXPECT_NEAR(ahead.y, kScreen.y * 0.25f, 1e-2f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f);
    // The ray has to take the shift back out, or it would lean right and down through this pixel.
    const Ray ray = cam.ScreenPointToRay({kScreen.x * 0.75f, kScreen.y * 0.25f}, kScreen);
    ExpectNear(ray.direction, Vec3::Forward(), 1e-4f);
}

TEST_F(CameraTest, ScreenToWorldAndRaysInvertTheProjection) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        cam.orthographic = ortho;
        cam.lensShift = ortho ? Vec2{-0.3f, 0.25f} : Vec2{0.4f, -0.2f};
        obj.transform().SetPosition({-3, 12, -9});
        obj.transform().SetRotation(Quat::Euler(40, 15, 0));
        for (Vec3 p : {Vec3{0, 0, 0}, Vec3{4, 0, 7}, Vec3{-6, 1, 3}}) {
            Vec3 s = cam.WorldToScreenPoint(p, kScreen);
            // The z from the projection goes back in as the depth, which is what makes the inverse
            // a single point.
            ExpectNear(cam.ScreenToWorldPoint(s, kScreen), p);

            // A ray gets no depth, so the point is looked for along it: with a direction of length
            // 1, the dot product below is the distance from the origin to the point's foot on the
            // ray.
            Ray ray = cam.ScreenPointToRay({s.x, s.y}, kScreen);
            EXPECT_NEAR(ray.direction.Length(), 1, 1e-5f);
            EXPECT_NEAR(cam.WorldToScreenPoint(ray.origin, kScreen).z, cam.nearClipPlane, 1e-3f)
                << "rays start on the near plane";
            float along = Dot(p - ray.origin, ray.direction);
            ExpectNear(ray.GetPoint(along), p, 2e-3f);
        }
    }
}

TEST_F(CameraTest, OrthographicIgnoresDistance) {
    cam.orthographic = true;
    // The size is half the view's height, so the top right corner is at (6.67, 5) whatever the
    // depth.
    cam.orthographicSize = 5;
    const float halfWidth = 5 * kScreen.x / kScreen.y;
    ExpectNear(cam.WorldToScreenPoint({halfWidth, 5, 3}, kScreen), {800, 600, 3});
    ExpectNear(cam.WorldToScreenPoint({halfWidth, 5, 300}, kScreen), {800, 600, 300});
    // Taken at a corner, where a perspective ray would spread outwards.
    Ray ray = cam.ScreenPointToRay({0, 0}, kScreen);
    ExpectNear(ray.direction, Vec3::Forward());
}

class MainCameraTest : public ::testing::Test {
protected:
    Engine engine;
    Camera& Make(const char* name, const char* tag = "Untagged") {
        SceneObject& o = CreateObject(name);
        o.SetTag(tag);
        return o.AddComponent<Camera>();
    }
};

TEST_F(MainCameraTest, NoCameraGivesNull) {
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(MainCameraTest, TaggedCameraWinsOverEarlierOnes) {
    Camera& first = Make("Overview");
    Camera& tagged = Make("Follow", "MainCamera");
    EXPECT_EQ(Camera::main(), &tagged);
    // The list keeps the order of creation; the tag decides only which camera is the main one.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&first, &tagged}));

    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &first) << "falls back to the first enabled camera";
    tagged.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &tagged);

    // Switching off the object must count the same as switching off the component.
    tagged.object().SetActive(false);
    EXPECT_EQ(Camera::main(), &first);
    first.object().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(MainCameraTest, DestroyedCamerasAreForgotten) {
    Camera& tagged = Make("Follow", "MainCamera");
    Camera& other = Make("Other");
    Destroy(tagged.object());
    // The cameras are looked up only after a whole step, and the destroyed one's reference is not
    // used again.
    engine.Step(1 / 60.f);
    EXPECT_EQ(Camera::main(), &other);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

}  // namespace
}  // namespace furrow
