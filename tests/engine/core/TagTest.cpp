// Tags shared between objects, and what a clone keeps of its original's tag and components.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/core/CoreTestSupport.h"

namespace furrow::test {
namespace {

// A component class known only to this test, with one plain field, so the clone test can check
// both the copied class and the copied value.
class Counter : public Component {
public:
    int count = 0;
};

class TagTest : public ::testing::Test {
protected:
    Engine engine;
    Scene& scene() { return engine.scenes().active(); }
};

TEST_F(TagTest, ObjectsStartUntaggedAndRetaggingOneLeavesTheOthers) {
    SceneObject& a = scene().CreateObject("A");
    SceneObject& b = scene().CreateObject("B");
    EXPECT_EQ(a.tag(), "Untagged");
    EXPECT_TRUE(a.CompareTag("Untagged"));

    // Both objects are given the same text, so retagging one of them would show up on the other if
    // the shared tag were changed in place.
    std::string name = "Crop";
    a.SetTag(name);
    b.SetTag(name);
    name = "Changed";  // the tag is not a view of the caller's string
    EXPECT_EQ(a.tag(), "Crop");
    a.SetTag("Machine");
    EXPECT_EQ(a.tag(), "Machine");
    EXPECT_EQ(b.tag(), "Crop");
    EXPECT_TRUE(b.CompareTag("Crop"));
    // "Cro" is a prefix of "Crop" and "Crops" extends it, so a comparison that stopped at the
    // shorter length would wrongly match.
    EXPECT_FALSE(b.CompareTag("Cro"));
    EXPECT_FALSE(b.CompareTag("Crops"));
    // An empty tag is a value of its own and does not fall back to "Untagged".
    a.SetTag("");
    EXPECT_TRUE(a.CompareTag(""));
    EXPECT_FALSE(a.CompareTag("Untagged"));
}

TEST_F(TagTest, LookupsByTagFindEveryObjectSharingIt) {
    SceneObject& a = scene().CreateObject("A");
    SceneObject& b = scene().CreateObject("B", &a.transform());
    scene().CreateObject("C").SetTag("Other");
    a.SetTag(std::string("Tile"));
    b.SetTag("Tile");
    EXPECT_EQ(FindWithTag("Tile"), &a);
    std::vector<SceneObject*> all = FindObjectsWithTag("Tile");
    // Comparing vectors checks the order too: A comes before B, and C with its other tag is left
    // out.
    EXPECT_EQ(all, (std::vector<SceneObject*>{&a, &b}));
    EXPECT_EQ(FindWithTag("Nothing"), nullptr);
}

TEST_F(TagTest, CloneKeepsTheTagAndCopiesEachComponentAsItsOwnClass) {
    SceneObject& original = scene().CreateObject("Original");
    original.SetTag("Seed");
    original.AddComponent<Counter>().count = 3;
    original.AddComponent<Recorder>();
    SceneObject& copy = Clone(original);
    original.SetTag("Changed");
    EXPECT_EQ(copy.tag(), "Seed");
    // ASSERT stops the test before the indexing below could run past the end. The copies keep the
    // order of adding: Counter, then Recorder.
    ASSERT_EQ(copy.components().size(), 2u);
    auto* counter = dynamic_cast<Counter*>(copy.components()[0].get());
    ASSERT_NE(counter, nullptr);
    // A different pointer with an equal count means a separate component, not a shared one.
    EXPECT_NE(counter, original.GetComponent<Counter>());
    EXPECT_EQ(counter->count, 3);
    EXPECT_NE(dynamic_cast<Recorder*>(copy.components()[1].get()), nullptr);
    // A clone of a clone copies through the same class.
    SceneObject& again = Clone(copy);
    ASSERT_NE(again.GetComponent<Counter>(), nullptr);
    EXPECT_EQ(again.GetComponent<Counter>()->count, 3);
}

}  // namespace
}  // namespace furrow::test
