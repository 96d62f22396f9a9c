// The shared helpers on real scene objects, transforms, images and the physics layer matrix.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Image.h"
#include "game/common/_ClassExtensions.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

using test::kFrame;

// The tolerance of 0.0001 is absolute and applies to each axis by itself, which suits the small
// coordinates used here. The label tells which case or axis failed.
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// The fixture holds nothing but an engine, which scene objects and end-of-frame destruction need.
// Physics is left out on purpose, so that the mask can also be read without it.
class ClassExtensionsTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(ClassExtensionsTest, LayerCollisionMaskFollowsTheMatrix) {
    SceneObject& crate = CreateObject("Crate");
    crate.SetLayer(8);
    // No physics world: nothing is ignored.
    EXPECT_EQ(_ClassExtensions::GetLayerCollisionMask(crate, 8), 0xffffffffu);

    auto& physics = engine.AddSystem(std::make_unique<PhysicsWorld>());
    // A new physics world ignores no pair, so the result is the same as with no world at all.
    const uint32_t all = _ClassExtensions::GetLayerCollisionMask(crate, 8);
    EXPECT_EQ(all, 0xffffffffu);
    // Read as a signed number, all 32 bits set is -1.
    EXPECT_EQ(static_cast<int32_t>(all), -1);

    physics.IgnoreLayerCollision(8, 3);
    physics.IgnoreLayerCollision(8, 31);
    physics.IgnoreLayerCollision(5, 6);  // a pair without layer 8 changes nothing for it
    // A set bit n means that the layer collides with layer n. Clearing bits 3 and 31 leaves
    // 0x7ffffff7. The shifts use 1u because bit 31 is the sign bit of a signed int.
    const uint32_t expected = ~((1u << 3) | (1u << 31));
    EXPECT_EQ(_ClassExtensions::GetLayerCollisionMask(crate, 8), expected);
    EXPECT_EQ(_ClassExtensions::GetLayerCollisionMask(crate, -1), expected)
        << "-1 reads the object's own layer";
    // The matrix is symmetric: the pair was given as (8, 3), yet asking for layer 3 finds bit 8
    // cleared. An explicit layer also overrides the crate's own, which is 8.
    EXPECT_EQ(_ClassExtensions::GetLayerCollisionMask(crate, 3), ~(1u << 8));
    EXPECT_EQ(_ClassExtensions::GetLayerCollisionMask(crate, 6), ~(1u << 5));
}

TEST(NearestPointOnLine, ProjectsOntoTheLine) {
    // The result is onLine plus the direction times the dot product of the direction and (point -
    // onLine). In the first case the offset is {3, 3, 5}, its dot product with {1, 0, 0} is 3, and
    // the result is {3, 1, 0}. With normalised set, the direction is used as given; otherwise it
    // is scaled to unit length first, and one no longer than 0.00001 counts as zero, which leaves
    // onLine itself.
    struct Case {
        const char* what;
        Vec3 direction, point, onLine;
        bool normalised;
        Vec3 expected;
    } cases[] = {
        {"unit direction", {1, 0, 0}, {3, 4, 5}, {0, 1, 0}, true, {3, 1, 0}},
        {"long direction, normalised here", {4, 0, 0}, {3, 4, 5}, {0, 1, 0}, false, {3, 1, 0}},
        {"slanted line", {1, 1, 0}, {2, 0, 0}, {0, 0, 0}, false, {1, 1, 0}},
        // Taken as unit length: the offset grows by the squared length, 2 x 2.
        {"long direction passed as normalised", {2, 0, 0}, {3, 4, 5}, {0, 1, 0}, true, {12, 1, 0}},
        {"zero direction", {0, 0, 0}, {3, 4, 5}, {1, 2, 3}, false, {1, 2, 3}},
        {"direction of length 0.00001", {0.00001f, 0, 0}, {3, 4, 5}, {1, 2, 3}, false, {1, 2, 3}},
        {"direction just above the cut", {0.00002f, 0, 0}, {3, 4, 5}, {1, 2, 3}, false, {3, 2, 3}},
    };
    for (const Case& c : cases) {
        // The slanted case shows the scaling: {2, 0, 0} lies √2 along the unit diagonal, and √2
        // times that diagonal is {1, 1, 0}.
        ExpectNear(
            _ClassExtensions::NearestPointOnLine(c.direction, c.point, c.onLine, c.normalised),
            c.expected, c.what);
    }
}

TEST_F(ClassExtensionsTest, NullMeansNeverSetNotDestroyed) {
    SceneObject& o = CreateObject("Sign");
    auto& image = o.AddComponent<Image>();
    Ref<SceneObject> object(&o);
    // The image is held through its base type, to cover the component overload as well as the one
    // for objects.
    Ref<Component> component(&image);
    EXPECT_TRUE(_ClassExtensions::IsNull(Ref<SceneObject>()));
    EXPECT_TRUE(_ClassExtensions::IsNull(Ref<Component>()));
    EXPECT_FALSE(_ClassExtensions::IsNull(object));
    EXPECT_FALSE(_ClassExtensions::IsNull(component));
    Destroy(o);
    // Destroy takes effect at the end of the frame, so the references are still alive until this
    // step has run.
    engine.Step(kFrame);
    ASSERT_FALSE(object.IsAlive());
    // IsNull tells only whether a reference was ever set. Code that is about to use the object has
    // to ask IsAlive instead.
    EXPECT_FALSE(_ClassExtensions::IsNull(object));
    EXPECT_FALSE(_ClassExtensions::IsNull(component));
}

TEST_F(ClassExtensionsTest, TransparencyChangesOnlyTheAlphaOfALiveImage) {
    SceneObject& o = CreateObject("Fade");
    auto& image = o.AddComponent<Image>();
    // Three different colour values, so a channel that is overwritten or swapped is noticed.
    image.color = {0.2f, 0.4f, 0.6f, 1};
    Ref<Image> ref(&image);
    _ClassExtensions::SetTransparency(ref, 0.25f);
    EXPECT_EQ(image.color.x, 0.2f);
    EXPECT_EQ(image.color.y, 0.4f);
    EXPECT_EQ(image.color.z, 0.6f);
    EXPECT_EQ(image.color.w, 0.25f);

    _ClassExtensions::SetTransparency(Ref<Image>(), 0.5f);  // nothing to do, no crash
    Destroy(o);
    engine.Step(kFrame);
    // From here on the reference named image dangles, so only ref may be used.
    ASSERT_FALSE(ref.IsAlive());
    _ClassExtensions::SetTransparency(ref, 0.5f);  // gone: nothing is touched
}

TEST_F(ClassExtensionsTest, ResetTransformPutsAChildAtTheOriginAndResetsItAgainstItsParent) {
    SceneObject& parent = CreateObject("Trailer");
    parent.transform().SetPosition({5, 1, -2});
    parent.transform().SetRotation(Quat::Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});
    SceneObject& child = CreateObject("Wheel", &parent.transform());
    child.transform().SetLocalPosition({1, 0, 3});
    child.transform().SetLocalRotation(Quat::Euler(30, 10, 0));
    child.transform().SetLocalScale({0.5f, 3, 1});

    // The position is reset in the world, but the rotation and scale are reset locally. Under this
    // parent the child's local position therefore becomes {-1, -0.5, -2.5}, not zero.
    _ClassExtensions::ResetTransform(child.transform());
    ExpectNear(child.transform().position(), {0, 0, 0}, "world position");
    const Quat q = child.transform().localRotation();
    // The identity rotation has w of 1 or -1, and both mean no turn.
    EXPECT_NEAR(std::fabs(q.w), 1, 1e-5f);
    ExpectNear(child.transform().localScale(), {1, 1, 1}, "local scale");
    // Relative to the parent, so the world rotation and scale are the parent's.
    EXPECT_NEAR(std::fabs(Dot(child.transform().rotation(), parent.transform().rotation())), 1,
                1e-5f);
    ExpectNear(child.transform().lossyScale(), {2, 2, 2}, "world scale");
}

TEST_F(ClassExtensionsTest, PositionSettersChangeOneWorldAxis) {
    SceneObject& parent = CreateObject("Rig");
    // The parent's offset separates world from local: writing -4 to the local x would put the
    // marker at 6 in the world.
    parent.transform().SetPosition({10, 0, 0});
    SceneObject& o = CreateObject("Marker", &parent.transform());
    o.transform().SetPosition({1, 2, 3});
    _ClassExtensions::SetPositionX(o.transform(), -4);
    ExpectNear(o.transform().position(), {-4, 2, 3}, "x");
    _ClassExtensions::SetPositionY(o.transform(), 7);
    ExpectNear(o.transform().position(), {-4, 7, 3}, "y");
    _ClassExtensions::SetPositionZ(o.transform(), 0.5f);
    ExpectNear(o.transform().position(), {-4, 7, 0.5f}, "z");
}

TEST_F(ClassExtensionsTest, ChildrenAreMovedInOrderKeepingTheirPlaceAndDestroyedAtFrameEnd) {
    SceneObject& from = CreateObject("Old");
    from.transform().SetPosition({3, 0, 0});
    SceneObject& to = CreateObject("New");
    to.transform().SetPosition({-6, 2, 1});
    to.transform().SetLocalScale({2, 2, 2});
    for (const char* name : {"A", "B", "C"}) {
        // Each child stands at {3, 0, 0} + {1, 1, 1} = {4, 1, 1} in the world, the point checked
        // again after the move.
        CreateObject(name, &from.transform()).transform().SetLocalPosition({1, 1, 1});
    }
    // The new parent has another position and a scale of 2, so keeping the world place means new
    // local positions: {4, 1, 1} becomes {5, -0.5, 0}.
    _ClassExtensions::MoveChildren(from, to);
    ASSERT_EQ(from.transform().childCount(), 0);
    // ASSERT, because the loop below dereferences GetChild(0) to GetChild(2).
    ASSERT_EQ(to.transform().childCount(), 3);
    const char* order[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        SceneObject& child = to.transform().GetChild(i)->object();
        EXPECT_TRUE(_ClassExtensions::CompareName(child, order[i]));
        ExpectNear(child.transform().position(), {4, 1, 1}, order[i]);
    }

    // The children stay attached until the frame ends, so code that runs later in the same frame
    // still counts them.
    _ClassExtensions::DestroyChildren(to);
    EXPECT_EQ(to.transform().childCount(), 3) << "still there for the rest of the frame";
    engine.Step(kFrame);
    EXPECT_EQ(to.transform().childCount(), 0);
}

TEST_F(ClassExtensionsTest, NamesCompareExactly) {
    SceneObject& o = CreateObject("Tractor");
    EXPECT_TRUE(_ClassExtensions::CompareName(o, "Tractor"));
    EXPECT_FALSE(_ClassExtensions::CompareName(o, "tractor"));
    // A trailing space is enough to make names differ; nothing is trimmed and case counts.
    EXPECT_FALSE(_ClassExtensions::CompareName(o, "Tractor "));
    _ClassExtensions::My_Print(o.name());  // silent
}

}  // namespace
}  // namespace furrow
