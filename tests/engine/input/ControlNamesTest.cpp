// What the screen calls the control of an action: the bound key or pad button for the device
// used last, following a rebind at once, and nothing on touch.

#include "engine/input/ControlNames.h"

#include <string>

#include "tests/engine/input/InputFixture.h"

namespace furrow::test {
namespace {

class ControlNamesTest : public InputFixture {
protected:
    ControlNamesTest() {
        feed.SetBindings(KeyBindings::Defaults());
        feed.SetPadBindings(PadBindings::Defaults());
    }
};

TEST_F(ControlNamesTest, EachDeviceNamesItsOwnControl) {
    struct Case {
        InputDevice device;
        const char* action;
        float direction;
        const char* name;
    };
    const Case cases[] = {
        {InputDevice::Keyboard, "Mount", 0, "E"},
        {InputDevice::Keyboard, "Start", 0, "F"},
        {InputDevice::Keyboard, "Brake", 0, "Space"},
        {InputDevice::Keyboard, "Pause", 0, "Esc"},
        {InputDevice::Keyboard, "Vertical", 1, "W"},
        {InputDevice::Keyboard, "Horizontal", -1, "A"},
        {InputDevice::Keyboard, "Unbound", 0, ""},
        // Nothing used yet reads as the keys: a desktop starts at the keyboard.
        {InputDevice::None, "Mount", 0, "E"},
        {InputDevice::Pad, "Mount", 0, "A"},
        {InputDevice::Pad, "Start", 0, "X"},
        {InputDevice::Pad, "Pause", 0, "Start"},
        {InputDevice::Pad, "Vertical", 1, "Left stick"},
        {InputDevice::Pad, "Mouse X", 0, "Right stick"},
        {InputDevice::Pad, "Unbound", 0, ""},
        {InputDevice::Touch, "Mount", 0, ""},
        {InputDevice::Touch, "Vertical", 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ControlNames::NameOn(feed, c.device, c.action, c.direction), c.name)
            << c.action << " on device " << static_cast<int>(c.device);
    }
}

TEST_F(ControlNamesTest, TheHintFollowsTheLastDeviceUsed) {
    constexpr InputSourceId kPad = 40;
    EXPECT_EQ(ControlNames::Caption("START", "Start"), "START [F]") << "before any input";

    feed.SetPadButton(PadButton::B, kPad, true);
    Frame();
    EXPECT_EQ(ControlNames::Caption("START", "Start"), "START (X)");

    feed.SetPadButton(PadButton::B, kPad, false);
    feed.SetMouseButton(0, true);
    Frame();
    EXPECT_EQ(ControlNames::Caption("START", "Start"), "START [F]") << "the mouse is at the keys";

    feed.SetMouseButton(0, false);
    feed.BeginTouch(0, {10, 10});
    Frame();
    EXPECT_EQ(ControlNames::Caption("START", "Start"), "START") << "touch names nothing";

    // Letting go of a key is no new use of the keyboard; pressing one is.
    feed.EndTouch(0, {10, 10});
    feed.SetKey(Key::Q, true);
    feed.NoteDevice(InputDevice::Pad);  // a stick pushed
    feed.SetKey(Key::Q, false);
    EXPECT_EQ(ControlNames::Hint("Mount"), "(A)");
    feed.PressKey(Key::Q);
    EXPECT_EQ(ControlNames::Hint("Mount"), "[E]");

    // Scripted presses (the autoplay, a test) are no device of the player's.
    feed.BeginTouch(1, {5, 5});
    feed.PressButton("Mount");
    feed.SetAxis("Vertical", InputSources::Script, 1);
    EXPECT_EQ(ControlNames::Hint("Mount"), "");
}

TEST_F(ControlNamesTest, ARebindShowsTheNewNameAtOnce) {
    KeyBindings keys = feed.bindings();
    ASSERT_FALSE(keys.Rebind("Mount", 0, Key::G).has_value());
    feed.SetBindings(keys);
    EXPECT_EQ(ControlNames::Hint("Mount"), "[G]");

    PadBindings pad = feed.padBindings();
    ASSERT_FALSE(pad.Rebind("Mount", PadButton::LeftShoulder).has_value());
    feed.SetPadBindings(pad);
    feed.NoteDevice(InputDevice::Pad);
    EXPECT_EQ(ControlNames::Hint("Mount"), "(LB)");
}

TEST(ControlNamesDisplay, KeysAndButtonsReadAsOnTheirCaps) {
    EXPECT_EQ(ControlNames::KeyDisplayName(Key::Digit7), "7");
    EXPECT_EQ(ControlNames::KeyDisplayName(Key::Keypad3), "Num 3");
    EXPECT_EQ(ControlNames::KeyDisplayName(Key::Return), "Enter");
    EXPECT_EQ(ControlNames::KeyDisplayName(Key::Tab), "Tab");
    EXPECT_EQ(ControlNames::PadDisplayName(PadButton::RightShoulder), "RB");
    EXPECT_EQ(ControlNames::PadDisplayName(PadButton::DpadLeft), "D-pad left");
    EXPECT_EQ(ControlNames::PadDisplayName(PadButton::Y), "Y");
    // Without a running input system nothing is named.
    EXPECT_EQ(ControlNames::Hint("Mount"), "");
}

}  // namespace
}  // namespace furrow::test
