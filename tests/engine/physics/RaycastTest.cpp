// Ray casts: nearest hit, reach, layer masks, triggers, and poses as they stand at the call.

#include <cmath>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace furrow::test {
namespace {

constexpr uint32_t Bit(int layer) {
    return 1u << layer;
}

class RaycastTest : public PhysicsTest {
protected:
    // Unit boxes on the +x axis, made far first so that creation order is not the answer.
    void MakeLine() {
        Box("Far", {9, 0, 0}, {1, 1, 1}).SetLayer(9);
        Box("Mid", {6, 0, 0}, {1, 1, 1}, false).SetLayer(9);
        Box("Near", {3, 0, 0}, {1, 1, 1}).SetLayer(8);
        Box("Aside", {3, 0, 5}, {1, 1, 1});
    }

    std::string Cast(Vec3 origin, Vec3 direction, float maxDistance,
                     uint32_t mask = PhysicsWorld::kAllLayers,
                     TriggerQuery triggers = TriggerQuery::Collide) {
        RaycastHit hit;
        if (!world.Raycast(origin, direction, maxDistance, mask, hit, triggers)) {
            EXPECT_EQ(hit.collider, nullptr);
            return "none";
        }
        return hit.collider->object().name();
    }
};

TEST_F(RaycastTest, HitsTheNearestBoxWithItsPointNormalAndDistance) {
    MakeLine();
    RaycastHit hit;
    // Colliders enabled this frame are seen before any physics step.
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {2, 0, 0}, 100, PhysicsWorld::kAllLayers, hit));
    EXPECT_EQ(hit.collider->object().name(), "Near");
    EXPECT_FLOAT_EQ(hit.distance, 2.5f);
    EXPECT_TRUE(ApproxEqual(hit.point, {2.5f, 0, 0}));
    EXPECT_TRUE(ApproxEqual(hit.normal, {-1, 0, 0}));

    ASSERT_TRUE(world.Raycast({9, 0, 0.2f}, {-1, 0, 0}, 100, PhysicsWorld::kAllLayers, hit));
    EXPECT_EQ(hit.collider->object().name(), "Mid") << "a ray from inside Far passes out of it";
    EXPECT_FLOAT_EQ(hit.distance, 2.5f);
    EXPECT_TRUE(ApproxEqual(hit.normal, {1, 0, 0}));
}

TEST_F(RaycastTest, ReachMaskAndTriggerChoiceFilterTheHit) {
    MakeLine();
    struct Case {
        float maxDistance;
        uint32_t mask;
        TriggerQuery triggers;
        const char* expected;
    };
    const uint32_t all = PhysicsWorld::kAllLayers;
    const Case cases[] = {
        {2.5f, all, TriggerQuery::Collide, "Near"},  // exactly at reach
        {2.4f, all, TriggerQuery::Collide, "none"},
        {100, ~Bit(8), TriggerQuery::Collide, "Mid"},
        {100, Bit(8) | Bit(9), TriggerQuery::Ignore, "Mid"},
        {100, Bit(0), TriggerQuery::Collide, "none"},
        {5.4f, all, TriggerQuery::Ignore, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "reach " << c.maxDistance << ", mask " << std::hex << c.mask);
        EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}, c.maxDistance, c.mask, c.triggers), c.expected);
    }
    // A mask of one layer hits both the solid and the trigger on it.
    EXPECT_EQ(Cast({9, 0, -5}, {0, 0, 1}, 10, Bit(9)), "Far");
}

TEST_F(RaycastTest, BadRaysHitNothing) {
    MakeLine();
    EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 0}, 100), "none");
    EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}, -1), "none");
    EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}, std::nanf("")), "none");
    EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}, INFINITY), "Near");
}

TEST_F(RaycastTest, RotatedAndMovedBoxesAreHitWhereTheyStandNow) {
    SceneObject& carrier = engine.scenes().active().CreateObject("Carrier");
    SceneObject& box = Box("Box", {5, 0, 0}, {2, 1, 2}, true, &carrier.transform());
    box.transform().SetRotation(Quat::Euler(0, 30, 0));
    Step();

    // The -x face of a 2-wide box turned 30 degrees about y lies 1 / cos 30 before its centre.
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, 100, PhysicsWorld::kAllLayers, hit));
    const float c30 = std::cos(30 * kDeg2Rad);
    EXPECT_NEAR(hit.distance, 5 - 1 / c30, 1e-4f);
    EXPECT_TRUE(ApproxEqual(hit.normal, {-c30, 0, 0.5f}));

    // Moved by its parent, between steps: the ray sees the new place.
    carrier.transform().SetPosition({0, 0, 10});
    EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}, 100), "none");
    EXPECT_EQ(Cast({0, 0, 10}, {1, 0, 0}, 100), "Box");
    box.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(Cast({0, 0, 10}, {1, 0, 0}, 100), "none");
}

}  // namespace
}  // namespace furrow::test
