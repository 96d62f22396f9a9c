// Remapping keys and pad buttons as a settings screen does: the new key or button drives the
// action (at once, even while held), one that already does something else is refused, and the
// table survives a trip through text.

#include <string>

#include "engine/input/PadBindings.h"
#include "tests/engine/input/InputFixture.h"

namespace furrow::test {
namespace {

class RemapTest : public InputFixture {
protected:
    bool Drives(Key key, const char* button) {
        feed.SetKey(key, true);
        Frame();
        const bool held = Input::GetButton(button);
        feed.SetKey(key, false);
        Frame();
        return held;
    }
    float Pushes(Key key, const char* axis) {
        feed.SetKey(key, true);
        Frame();
        const float value = Input::GetAxis(axis);
        feed.SetKey(key, false);
        Frame();
        return value;
    }
};

TEST_F(RemapTest, ARemappedKeyDrivesTheActionAndTheOldOneNoLonger) {
    KeyBindings b = KeyBindings::Defaults();
    EXPECT_EQ(b.Rebind("Mount", 0, Key::G), std::nullopt);
    EXPECT_EQ(b.Rebind("Vertical", 1, Key::I), std::nullopt);
    feed.SetBindings(b);
    EXPECT_TRUE(Drives(Key::G, "Mount"));
    EXPECT_FALSE(Drives(Key::E, "Mount"));
    EXPECT_EQ(Pushes(Key::I, "Vertical"), 1.0f);
    EXPECT_EQ(Pushes(Key::W, "Vertical"), 0.0f) << "W was the first key of Vertical +";
    EXPECT_EQ(Pushes(Key::Up, "Vertical"), 1.0f) << "the arrow stays a second key";
    EXPECT_EQ(Pushes(Key::S, "Vertical"), -1.0f) << "the other direction is another action";
}

TEST_F(RemapTest, AKeyThatDoesSomethingElseIsRefused) {
    KeyBindings b = KeyBindings::Defaults();
    const std::string before = b.ToText();
    struct Case {
        const char* action;
        float direction;
        Key key;
        const char* refusal;
    } cases[] = {
        {"Brake", 0, Key::E, "E is already Mount"},
        {"Mount", 0, Key::W, "W is already Vertical +"},
        {"Vertical", 1, Key::S, "S is already Vertical -"},
        {"Horizontal", -1, Key::Escape, "Escape is already Pause"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b.Rebind(c.action, c.direction, c.key), std::string(c.refusal)) << c.action;
    }
    EXPECT_EQ(b.ToText(), before) << "a refused remap changes nothing";
    // Its own key, or its own second key, is no conflict.
    EXPECT_EQ(b.Rebind("Mount", 0, Key::E), std::nullopt);
    EXPECT_EQ(b.Rebind("Vertical", 1, Key::Up), std::nullopt);
    EXPECT_EQ(b.KeysOf("Vertical", 1), (std::vector<Key>{Key::Up}));
}

TEST_F(RemapTest, PadButtonsPressTheirBoundActionAndCanBeReadThemselves) {
    constexpr InputSourceId kPad = 100, kOtherPad = 101;
    PadBindings pads = PadBindings::Defaults();
    ASSERT_EQ(pads.Rebind("Brake", PadButton::RightShoulder), std::nullopt);
    feed.SetPadBindings(pads);

    feed.SetPadButton(PadButton::RightShoulder, kPad, true);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Brake"));
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::RightShoulder));
    EXPECT_FALSE(Input::GetPadButton(PadButton::B));
    // A second pad on the same button: letting go of one keeps it held.
    feed.SetPadButton(PadButton::RightShoulder, kOtherPad, true);
    feed.SetPadButton(PadButton::RightShoulder, kPad, false);
    Frame();
    EXPECT_TRUE(Input::GetPadButton(PadButton::RightShoulder));
    EXPECT_TRUE(Input::GetButton("Brake"));
    feed.SetPadButton(PadButton::RightShoulder, kOtherPad, false);
    Frame();
    EXPECT_FALSE(Input::GetPadButton(PadButton::RightShoulder));
    EXPECT_FALSE(Input::GetButton("Brake"));

    // An unbound button is still seen as itself.
    feed.SetPadButton(PadButton::B, kPad, true);
    Frame();
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::B));
    EXPECT_FALSE(Input::GetButton("Brake")) << "B was Brake's before the remap";
    feed.SetPadButton(PadButton::B, kPad, false);
    Frame();
}

TEST_F(RemapTest, ANewPadTableTakesAHeldButtonAtOnceAndUnpluggingLetsGo) {
    constexpr InputSourceId kPad = 100;
    feed.SetPadButton(PadButton::A, kPad, true);
    Frame();
    ASSERT_TRUE(Input::GetButton("Mount"));

    // A is Brake's from now on: Mount is let go, Brake held, with no new press of A.
    PadBindings pads;
    ASSERT_EQ(pads.Rebind("Brake", PadButton::A), std::nullopt);
    feed.SetPadBindings(pads);
    Frame();
    EXPECT_FALSE(Input::GetButton("Mount")) << "Mount would stay held for good";
    EXPECT_TRUE(Input::GetButton("Brake"));

    feed.ReleaseSource(kPad);
    Frame();
    EXPECT_FALSE(Input::GetButton("Brake"));
    EXPECT_FALSE(Input::GetPadButton(PadButton::A));
    // Pressed again after the unplugging, it reads as a fresh press.
    feed.SetPadButton(PadButton::A, kPad, true);
    Frame();
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
    EXPECT_TRUE(Input::GetButtonDown("Brake"));
}

TEST(RemapText, BothTablesReadBackWhatTheyWrite) {
    KeyBindings keys = KeyBindings::Defaults();
    ASSERT_EQ(keys.Rebind("Brake", 0, Key::B), std::nullopt);
    const KeyBindings back = KeyBindings::Parse(keys.ToText());
    EXPECT_EQ(back.ToText(), keys.ToText());
    EXPECT_EQ(back.KeysOf("Brake"), (std::vector<Key>{Key::B}));

    PadBindings pad = PadBindings::Defaults();
    ASSERT_EQ(pad.Rebind("Brake", PadButton::RightShoulder), std::nullopt);
    EXPECT_EQ(pad.Rebind("Start", PadButton::A), std::string("A is already Mount"));
    const PadBindings padBack = PadBindings::Parse(pad.ToText());
    EXPECT_EQ(padBack.ToText(), pad.ToText());
    EXPECT_EQ(padBack.ButtonOf("Brake"), PadButton::RightShoulder);
    EXPECT_EQ(padBack.NameOf(PadButton::B), nullptr) << "B was Brake's and is free now";
    ASSERT_NE(padBack.NameOf(PadButton::A), nullptr);
    EXPECT_EQ(*padBack.NameOf(PadButton::A), "Mount");
}

}  // namespace
}  // namespace furrow::test
