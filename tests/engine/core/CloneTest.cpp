// Cloning hierarchies with their components and internal references.

#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace furrow::test {
namespace {

class Wheel : public Component {
public:
    float radius = 0.5f;
};

class Machine : public Component {
public:
    Ref<SceneObject> workingPart;  // inside the hierarchy
    Ref<Wheel> wheel;              // inside the hierarchy
    Ref<SceneObject> depot;        // outside it
    std::vector<Ref<SceneObject>> parts;
    // Counts creation hooks, to tell a live clone (1) from an inert template or a clone that was
    // never active (0).
    int created = 0;
    void OnCreate() override { ++created; }
};

class CloneTest : public ::testing::Test {
protected:
    Engine engine;
    Scene library{"Templates"};  // never woken: an inert template library
    SceneObject& depot = engine.scenes().active().CreateObject("Depot");

    // Builds a root with two children whose order matters: the tests find the part as child 0 and
    // the wheel as child 1. The Machine on the root refers to both, directly and through a list,
    // and to the depot in another scene.
    SceneObject& MakeTemplate() {
        SceneObject& root = library.CreateObject("Seeder");
        root.SetTag("Machine");
        SceneObject& part = library.CreateObject("Part", &root.transform());
        part.transform().SetLocalPosition({0, 0, -2});
        part.SetActive(false);
        SceneObject& wheelObj = library.CreateObject("Wheel", &root.transform());
        auto& wheel = wheelObj.AddComponent<Wheel>();
        wheel.radius = 0.8f;
        auto& m = root.AddComponent<Machine>();
        m.workingPart = &part;
        m.wheel = &wheel;
        m.depot = &depot;
        m.parts = {&part, &wheelObj};
        return root;
    }
};

TEST_F(CloneTest, ReferencesInsideTheHierarchyPointAtTheClones) {
    SceneObject& tmpl = MakeTemplate();
    SceneObject& copy = Clone(tmpl, {5, 0, 5}, Quat::Euler(0, 90, 0));
    auto* m = copy.GetComponent<Machine>();
    ASSERT_NE(m, nullptr);
    // The clone goes to the active scene, not to the library scene its template lives in.
    EXPECT_EQ(&copy.scene(), &engine.scenes().active());
    ASSERT_TRUE(m->workingPart.IsAlive());
    EXPECT_EQ(m->workingPart.Get(), &copy.transform().GetChild(0)->object());
    EXPECT_EQ(m->wheel.Get(), copy.transform().GetChild(1)->object().GetComponent<Wheel>());
    EXPECT_FLOAT_EQ(m->wheel->radius, 0.8f);
    // References held in a vector must be redirected like the single ones.
    EXPECT_EQ(m->parts[1].Get(), &copy.transform().GetChild(1)->object());
    EXPECT_EQ(m->depot.Get(), &depot) << "outside references keep their target";
    EXPECT_EQ(copy.tag(), "Machine");
    EXPECT_FALSE(m->workingPart->activeSelf());
    // The part sits at (0, 0, -2) under the root. A turn of 90 degrees about y makes that (-2, 0,
    // 0), and the root's (5, 0, 5) brings it to (3, 0, 5).
    EXPECT_TRUE(ApproxEqual(m->workingPart->transform().position(), {3, 0, 5}));
    EXPECT_EQ(m->created, 1) << "hooks run once the whole clone exists";
    EXPECT_EQ(tmpl.GetComponent<Machine>()->created, 0) << "the template stays inert";
}

TEST_F(CloneTest, CloneOfAnInactiveTemplateStartsInactiveUnderItsParent) {
    SceneObject& tmpl = MakeTemplate();
    tmpl.SetActive(false);
    SceneObject& tile = engine.scenes().active().CreateObject("Tile");
    tile.transform().SetPosition({1, 0, 1});
    SceneObject& copy = Clone(tmpl, tile.transform().position(), Quat{}, &tile.transform());
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(copy.transform().parent(), &tile.transform());
    // The copy takes over the template's inactive state, so its creation hook waits until
    // SetActive(true) below and then runs once.
    EXPECT_EQ(copy.GetComponent<Machine>()->created, 0);
    copy.SetActive(true);
    EXPECT_EQ(copy.GetComponent<Machine>()->created, 1);
}

TEST_F(CloneTest, CloneOfACloneIsIndependent) {
    SceneObject& first = Clone(MakeTemplate());
    SceneObject& second = Clone(first);
    auto* a = first.GetComponent<Machine>();
    auto* b = second.GetComponent<Machine>();
    EXPECT_NE(a->workingPart.Get(), b->workingPart.Get());
    EXPECT_EQ(b->workingPart.Get(), &second.transform().GetChild(0)->object());
    // Destruction is carried out at the end of a frame, so the Step is needed before the check. If
    // the second clone still pointed into the first, its reference would be dead by then.
    Destroy(first);
    engine.Step(1 / 60.f);
    EXPECT_TRUE(b->workingPart.IsAlive());
}

}  // namespace
}  // namespace furrow::test
