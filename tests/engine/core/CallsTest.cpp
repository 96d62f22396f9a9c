// Calls by name: send, broadcast, arguments and missing receivers.

#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace furrow::test {
namespace {

// Tile is written before Field and needs only its name for the reference and the parameter.
class Field;

class Tile : public Component {
public:
    Ref<Field> field;
    // -1 means that Show has not arrived; no test sends that value.
    int shown = -1;
    bool started = false;
    void SetParentRefernce(Field* f) { field = f; }
    void Show(int value) { shown = value; }
    // A coroutine that finishes without waiting, so the flag shows whether a call by name ran the
    // body. It is listed below as a routine and not as a plain call.
    Routine Init() {
        started = true;
        co_return;
    }
    // Calls are matched by text, so the strings in the tests must spell these names letter for
    // letter, SetParentRefernce included.
    FURROW_CALLS(Tile, FURROW_CALL(SetParentRefernce), FURROW_CALL(Show), FURROW_ROUTINE(Init))
};

class Field : public Component {};

class SpecialTile : public Tile {
public:
    bool marked = false;
    void Mark() { marked = true; }
    // Names the base class as well, so that a SpecialTile still answers the calls listed for Tile.
    FURROW_CALLS_EXTEND(SpecialTile, Tile, FURROW_CALL(Mark))
};

class CallsTest : public ::testing::Test {
protected:
    // The members below are initialised in the order they are declared, and each uses the one
    // before it: engine, scene, object, component. Reordering them would use a reference before it
    // is bound.
    Engine engine;
    Scene& s = engine.scenes().active();
    SceneObject& fieldObj = s.CreateObject("Field");
    Field& field = fieldObj.AddComponent<Field>();
    // After SetUp, 0 to 2 are children of the field object and 3 is a SpecialTile below tile 0.
    std::vector<Tile*> tiles;
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            SceneObject& t = s.CreateObject("Tile" + std::to_string(i), &fieldObj.transform());
            tiles.push_back(&t.AddComponent<Tile>());
        }
        // A grandchild too: broadcasts reach every descendant.
        SceneObject& deep = s.CreateObject("Deep", &tiles[0]->transform());
        tiles.push_back(&deep.AddComponent<SpecialTile>());
    }
};

TEST_F(CallsTest, BroadcastReachesEveryActiveDescendantWithTheArgument) {
    tiles[2]->object().SetActive(false);
    LogCapture logs;
    EXPECT_TRUE(BroadcastCall(fieldObj, "SetParentRefernce", &field));
    EXPECT_EQ(tiles[0]->field.Get(), &field);
    EXPECT_EQ(tiles[1]->field.Get(), &field);
    EXPECT_TRUE(tiles[2]->field.IsEmpty()) << "inactive objects receive nothing";
    EXPECT_EQ(tiles[3]->field.Get(), &field) << "a derived class answers its base's names";
    EXPECT_TRUE(logs.entries().empty());
}

TEST_F(CallsTest, BroadcastStartsRoutinesAndSendStaysOnOneObject) {
    BroadcastCall(fieldObj, "Init");
    EXPECT_TRUE(tiles[1]->started);
    EXPECT_TRUE(SendCall(tiles[0]->object(), "Show", 7));
    EXPECT_EQ(tiles[0]->shown, 7);
    // Tile 3 is a child of tile 0, so its untouched value proves that a send does not travel down
    // the hierarchy.
    EXPECT_EQ(tiles[3]->shown, -1);
    EXPECT_TRUE(SendCall(tiles[3]->object(), "Mark"));
    EXPECT_TRUE(static_cast<SpecialTile*>(tiles[3])->marked);
}

TEST_F(CallsTest, MissingReceiverWritesOneErrorLineOnlyWhenRequired) {
    struct Case {
        Receiver receiver;
        size_t errors;
    };
    for (Case c : {Case{Receiver::Required, 1u}, Case{Receiver::Optional, 0u}}) {
        LogCapture logs;
        EXPECT_FALSE(BroadcastCall(fieldObj, "ChangeMachineStatus", true, c.receiver));
        // The tiles below do answer this name, but a send asks only the object itself, and Field
        // lists no calls.
        EXPECT_FALSE(SendCall(fieldObj, "SetParentRefernce", &field, c.receiver));
        EXPECT_EQ(logs.Lines(LogLevel::Error).size(), 2 * c.errors);
        // Two failed calls give two lines when a receiver is required and none when it is
        // optional. Comparing the total too rules out extra lines at other levels.
        EXPECT_EQ(logs.entries().size(), 2 * c.errors);
    }
    LogCapture logs;
    BroadcastCall(fieldObj, "Nothing");
    EXPECT_EQ(logs.Lines(),
              (std::vector<std::string>{"[core] call \"Nothing\" on \"Field\" has no receiver"}));
}

TEST_F(CallsTest, ArgumentsConvertWhereSensibleAndMismatchesAreReported) {
    // The conversion cuts off the fraction: 2.9 arrives as 2, not rounded to 3.
    SendCall(tiles[0]->object(), "Show", 2.9f);  // a float where an int is taken
    EXPECT_EQ(tiles[0]->shown, 2);
    LogCapture logs;
    EXPECT_FALSE(SendCall(tiles[0]->object(), "Show", "text"));
    EXPECT_FALSE(SendCall(tiles[0]->object(), "SetParentRefernce", tiles[1]));  // not a Field
    // Still the 2 from the first call: a refused argument must leave the receiver untouched.
    EXPECT_EQ(tiles[0]->shown, 2);
    EXPECT_TRUE(tiles[0]->field.IsEmpty());
    EXPECT_EQ(logs.Lines(LogLevel::Error).size(), 2u);
}

}  // namespace
}  // namespace furrow::test
