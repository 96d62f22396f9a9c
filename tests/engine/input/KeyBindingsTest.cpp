// Keys, key names and the bindings that turn keys into virtual buttons and axes.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/ActionNames.h"
#include "engine/input/KeyBindings.h"
#include "engine/input/PadBindings.h"
#include "tests/engine/input/InputFixture.h"

namespace furrow::test {
namespace {

// Follows a key from the feed through the bindings to the virtual button or axis the game reads.
// The fixture tests write key states into the feed, step a frame, and only then read the key and
// its button or axis through Input, so each check sees the state as of the last Frame(). A new
// binding table goes in by the same route and also counts from the next frame. The remaining tests
// need no engine: they check parsing, key names and the default tables directly.
struct DefaultBinding {
    Key key;
    const char* name;
    float axis;  // 0 for a button
};

TEST_F(InputFixture, DefaultBindingsDriveTheGameNames) {
    const std::vector<DefaultBinding> table{
        {Key::W, "Vertical", 1},     {Key::Up, "Vertical", 1},      {Key::S, "Vertical", -1},
        {Key::Down, "Vertical", -1}, {Key::D, "Horizontal", 1},     {Key::Right, "Horizontal", 1},
        {Key::A, "Horizontal", -1},  {Key::Left, "Horizontal", -1}, {Key::Space, "Brake", 0},
        {Key::E, "Mount", 0},        {Key::F, "Start", 0},          {Key::Tab, "ChangeVehicle", 0},
        {Key::C, "CameraMode", 0},   {Key::Escape, "Pause", 0},
    };
    // Each row lets its key go before the next begins. With W still held, Vertical would already
    // read 1 and the row for Up would prove nothing.
    for (const DefaultBinding& b : table) {
        SCOPED_TRACE(std::string(KeyName(b.key)) + " -> " + b.name);
        feed.SetKey(b.key, true);
        Frame();
        EXPECT_TRUE(Input::GetKey(b.key));
        EXPECT_TRUE(Input::GetKeyDown(b.key));
        // The axis value picks the branch and is also the expected reading: S carries -1, so
        // Vertical must read exactly -1 while it is held and 0 after.
        if (b.axis != 0) {
            EXPECT_EQ(Input::GetAxis(b.name), b.axis);
        } else {
            EXPECT_TRUE(Input::GetButtonDown(b.name));
        }
        feed.SetKey(b.key, false);
        Frame();
        EXPECT_TRUE(Input::GetKeyUp(b.key));
        EXPECT_FALSE(Input::GetKey(b.key));
        if (b.axis != 0) {
            EXPECT_EQ(Input::GetAxis(b.name), 0.0f);
        } else {
            EXPECT_TRUE(Input::GetButtonUp(b.name));
        }
    }
}

TEST_F(InputFixture, KeysOnOneAxisAddUpAndKeysOnOneButtonMerge) {
    feed.SetKey(Key::W, true);
    feed.SetKey(Key::S, true);
    Frame();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f) << "forward and back cancel";
    feed.SetKey(Key::S, false);
    feed.SetKey(Key::Up, true);
    Frame();
    // Two keys of +1 would add up to 2, so the sum has to be limited to 1.
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f) << "W and Up together stay at full";
    feed.SetKey(Key::W, false);
    Frame();
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);

    // Two keys on one button: the button is let go when the last one is.
    KeyBindings bindings = KeyBindings::Defaults();
    // This adds a second key beside the default one: E still presses Mount below.
    bindings.BindButton(Key::Return, "Mount");
    feed.SetBindings(bindings);
    feed.SetKey(Key::E, true);
    Frame();
    // Return goes down before E comes up, so Mount has a key holding it throughout and must show
    // no release edge.
    feed.SetKey(Key::Return, true);
    feed.SetKey(Key::E, false);
    Frame();
    EXPECT_TRUE(Input::GetButton("Mount"));
    EXPECT_FALSE(Input::GetButtonUp("Mount"));
    feed.SetKey(Key::Return, false);
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Mount"));
}

TEST_F(InputFixture, AKeyTapBetweenFramesTapsItsButton) {
    // One call stands for the whole tap: the press shows in the first frame and the release in the
    // second, with no further write to the feed.
    feed.PressKey(Key::E);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::E));
    EXPECT_TRUE(Input::GetButtonDown("Mount"));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::E));
    EXPECT_TRUE(Input::GetButtonUp("Mount"));
}

TEST_F(InputFixture, RebindingTakesEffectForKeysAlreadyHeld) {
    feed.SetKey(Key::E, true);
    // Mount has to be seen held under the old table first, or there would be no release to observe
    // after the change.
    Frame();
    ASSERT_TRUE(Input::GetButton("Mount"));
    KeyBindings bindings = KeyBindings::Defaults();
    bindings.Unbind(Key::E);
    bindings.BindButton(Key::E, "Start");
    feed.SetBindings(bindings);
    Frame();
    // E was never written again, so both edges come from the change of table alone.
    EXPECT_TRUE(Input::GetButtonUp("Mount"));
    EXPECT_TRUE(Input::GetButtonDown("Start"));
    EXPECT_TRUE(Input::GetKey(Key::E)) << "the key itself is untouched";
}

TEST(KeyBindingsParse, ReadsGoodLinesAndLogsAndSkipsBadOnes) {
    // The capture has to exist before Parse runs, since the warnings are logged during parsing.
    LogCapture logs;
    KeyBindings b = KeyBindings::Parse(
        "# steering on the keypad\n"
        "Keypad4 Horizontal -\n"
        "keypad6   Horizontal  0.5   # half right\n"
        "Return Mount\n"
        "Nope Mount\n"
        "Q Vertical 0\n"
        "Q\n"
        "Q Vertical + extra\n");
    // Eight lines less one comment and four bad ones leave three entries. The assert stops the
    // test before the indexing below could run past the end.
    ASSERT_EQ(b.entries().size(), 3u);
    EXPECT_EQ(b.entries()[0].key, Key::Keypad4);
    EXPECT_EQ(b.entries()[0].name, "Horizontal");
    EXPECT_EQ(b.entries()[0].axisDirection, -1.0f);
    EXPECT_EQ(b.entries()[1].key, Key::Keypad6);
    EXPECT_EQ(b.entries()[1].axisDirection, 0.5f);
    EXPECT_EQ(b.entries()[2].key, Key::Return);
    EXPECT_FALSE(b.entries()[2].isAxis());
    EXPECT_EQ(logs.Lines(LogLevel::Warning),
              (std::vector<std::string>{
                  "[input] key bindings line 5 \"Nope Mount\": unknown key; skipped",
                  "[input] key bindings line 6 \"Q Vertical 0\": the axis direction must be +, - "
                  "or a non-zero number; skipped",
                  "[input] key bindings line 7 \"Q\": expected a key, a name and an optional axis "
                  "direction; skipped",
                  "[input] key bindings line 8 \"Q Vertical + extra\": expected a key, a name "
                  "and an optional axis direction; skipped",
              }));
}

TEST(KeyNames, EveryNamedKeyParsesBackAndNamesAreUnique) {
    std::set<std::string> names;
    int named = 0;
    for (int code = 0; code < 1024; ++code) {
        Key key = static_cast<Key>(code);
        std::string_view name = KeyName(key);
        // Codes without a key have an empty name and are passed over.
        if (name.empty()) {
            continue;
        }
        ++named;
        EXPECT_TRUE(names.insert(std::string(name)).second) << name << " twice";
        EXPECT_EQ(ParseKey(name), key) << name;
    }
    EXPECT_EQ(named, static_cast<int>(names.size()));
    // Without this floor, a KeyName that returned nothing for every code would pass the loop and
    // the 0 == 0 check above.
    EXPECT_GT(named, 90);
    // Scene data stores keys by character code: 99 is C.
    EXPECT_EQ(KeyName(static_cast<Key>(99)), "C");
    // Case is ignored when parsing, but a shortened name is not accepted.
    EXPECT_EQ(ParseKey("escape"), Key::Escape);
    EXPECT_EQ(ParseKey("Esc"), std::nullopt);
}

// The names the game reads are the names the default keys and pad buttons drive: a constant
// spelled differently from its binding would leave the control dead.
TEST(ActionNamesBindings, EveryActionTheControlsDriveIsBoundByDefault) {
    const KeyBindings keys = KeyBindings::Defaults();
    const PadBindings pad = PadBindings::Defaults();
    const struct {
        std::string_view name;
        std::vector<float> axisDirections;  // empty for a button
        bool onPad;
    } actions[] = {
        {ActionNames::Vertical, {1, -1}, false}, {ActionNames::Horizontal, {1, -1}, false},
        {ActionNames::Brake, {}, true},          {ActionNames::Mount, {}, true},
        {ActionNames::Start, {}, true},          {ActionNames::ChangeVehicle, {}, true},
        {ActionNames::CameraMode, {}, true},     {ActionNames::Pause, {}, true},
    };
    for (const auto& a : actions) {
        SCOPED_TRACE(std::string(a.name));
        if (a.axisDirections.empty()) {
            EXPECT_FALSE(keys.KeysOf(a.name).empty());
        }
        // Each direction needs a key of its own: Vertical with keys for 1 but none for -1 fails
        // here.
        for (float direction : a.axisDirections) {
            EXPECT_FALSE(keys.KeysOf(a.name, direction).empty()) << direction;
        }
        // This checks both ways: an axis action that gained a pad button would fail as surely as a
        // button that lost its own.
        EXPECT_EQ(pad.ButtonOf(a.name).has_value(), a.onPad);
    }
}

}  // namespace
}  // namespace furrow::test
