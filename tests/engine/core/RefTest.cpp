// Handles to objects and components: what they report across destruction, reuse of the
// storage behind them, copies and conversions.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/engine/core/CoreTestSupport.h"

namespace furrow::test {
namespace {

// A component whose Component part does not start at its address, so a handle that skips
// the pointer adjustment hands back a wrong address.
struct Padding {
    virtual ~Padding() = default;
    long long pad[3] = {1, 2, 3};
};
class Offset : public Padding, public Component {
public:
    int value = 7;
};

class RefTest : public ::testing::Test {
protected:
    Engine engine;
    Scene& scene() { return engine.scenes().active(); }
};

TEST_F(RefTest, DestroyedTargetsStayDestroyedWhileNewObjectsTakeTheirPlace) {
    SceneObject& a = scene().CreateObject("A");
    Ref<SceneObject> object = &a;
    Ref<Recorder> component = &a.AddComponent<Recorder>();
    Destroy(a);
    engine.Step(1 / 60.f);
    ASSERT_FALSE(object.IsAlive());

    // Enough objects to go through the storage of handles let go of meanwhile.
    std::vector<Ref<SceneObject>> made;
    for (int i = 0; i < 5000; ++i) {
        SceneObject& o = scene().CreateObject("N");
        o.AddComponent<Recorder>();
        made.emplace_back(&o);
        if (i % 2 == 0) {
            Destroy(o);
        }
    }
    engine.Step(1 / 60.f);

    EXPECT_FALSE(object.IsEmpty());
    EXPECT_FALSE(object.IsAlive());
    EXPECT_EQ(object.Get(), nullptr);
    EXPECT_FALSE(component.IsEmpty());
    EXPECT_EQ(component.Get(), nullptr);
    for (size_t i = 0; i < made.size(); ++i) {
        ASSERT_EQ(made[i].IsAlive(), i % 2 == 1) << i;
        ASSERT_FALSE(made[i] == object);
    }
    ASSERT_NE(made[1].Get(), nullptr);
    EXPECT_EQ(made[1]->name(), "N");
}

TEST_F(RefTest, CopiesMovesAndReassignmentsFollowTheirTarget) {
    SceneObject& a = scene().CreateObject("A");
    SceneObject& b = scene().CreateObject("B");
    Ref<SceneObject> first = &a;
    Ref<SceneObject> copy = first;
    Ref<SceneObject> moved = std::move(copy);
    EXPECT_EQ(moved.Get(), &a);
    EXPECT_TRUE(moved == first);

    copy = first;
    copy = &b;
    EXPECT_EQ(copy.Get(), &b);
    EXPECT_EQ(first.Get(), &a) << "reassigning a copy leaves the original alone";
    copy = copy;
    EXPECT_EQ(copy.Get(), &b);
    moved = nullptr;
    EXPECT_TRUE(moved.IsEmpty());

    Destroy(a);
    engine.Step(1 / 60.f);
    EXPECT_FALSE(first.IsAlive());
    Ref<SceneObject> late = first;
    EXPECT_FALSE(late.IsEmpty()) << "a copy of a destroyed handle is still set";
    EXPECT_FALSE(late.IsAlive());
    EXPECT_EQ(copy.Get(), &b);
}

TEST_F(RefTest, HandleToABaseSeesTheSameComponent) {
    Offset& c = scene().CreateObject("O").AddComponent<Offset>();
    Ref<Offset> exact = &c;
    Ref<Component> base = exact;
    EXPECT_EQ(exact.Get(), &c);
    EXPECT_EQ(exact->value, 7);
    EXPECT_EQ(base.Get(), static_cast<Component*>(&c));
    EXPECT_EQ(&base->object(), &c.object());
}

}  // namespace
}  // namespace furrow::test
