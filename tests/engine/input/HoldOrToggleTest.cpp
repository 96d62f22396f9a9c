// Held or latched: a button set to toggle reads held from one press to the next, with the
// presses' own edges; the pointer turns the view while a look button is held, or from one
// right click to the next when looking toggles; axis names of two words bind to keys.

#include <string>
#include <vector>

#include "engine/input/KeyBindings.h"
#include "engine/input/PointerLook.h"
#include "tests/TestSupport.h"
#include "tests/engine/input/InputFixture.h"

namespace furrow::test {
namespace {

// What the game sees of "Brake" each frame while a script holds it as given.
struct BrakeFrame {
    bool raw;  // the key's state written before the frame
    bool heldHold;
    bool heldToggle;
};

TEST_F(InputFixture, ATogglingButtonLatchesOnOnePressAndOffOnTheNextWhileHoldFollowsTheKey) {
    // Press, hold, release, wait, press again briefly, wait.
    const std::vector<BrakeFrame> frames = {
        {true, true, true},    {true, true, true},  {false, false, true},
        {false, false, true},  {true, true, false}, {false, false, false},
        {false, false, false}, {true, true, true},  {false, false, true},
    };
    for (bool toggles : {false, true}) {
        SCOPED_TRACE(toggles ? "toggle" : "hold");
        feed.ReleaseAll();
        Frame();
        feed.SetToggles("Brake", toggles);
        EXPECT_EQ(feed.Toggles("Brake"), toggles);
        int downs = 0;
        for (size_t i = 0; i < frames.size(); ++i) {
            feed.SetButton("Brake", InputSources::Keyboard, frames[i].raw);
            Frame();
            EXPECT_EQ(Input::GetButton("Brake"),
                      toggles ? frames[i].heldToggle : frames[i].heldHold)
                << "frame " << i;
            downs += Input::GetButtonDown("Brake") ? 1 : 0;
        }
        // A panel's back press answers every press, latched or not.
        EXPECT_EQ(downs, 3);
    }
}

TEST_F(InputFixture, LosingFocusLetsGoOfALatchedButtonAndTurningToggleOffReleasesIt) {
    feed.SetToggles("Brake", true);
    feed.PressButton("Brake");
    Frame();
    Frame();
    ASSERT_TRUE(Input::GetButton("Brake"));
    feed.ReleaseAll();
    Frame();
    EXPECT_FALSE(Input::GetButton("Brake")) << "a window left behind keeps no brake on";

    feed.PressButton("Brake");
    Frame();
    ASSERT_TRUE(Input::GetButton("Brake"));
    feed.SetToggles("Brake", false);
    Frame();
    EXPECT_FALSE(Input::GetButton("Brake")) << "back to holding: nothing is held";
}

// One mouse event as the pointer backend reports it.
struct MouseStep {
    int button;  // -1: motion only
    bool down;
    bool lookingHold;
    bool lookingToggle;
};

TEST(PointerLook, HoldLooksWhileAButtonIsDownToggleFromOneRightClickToTheNext) {
    constexpr int kLeft = 0, kRight = 1, kMiddle = 2;
    const std::vector<MouseStep> steps = {
        {-1, false, false, false},   // moving to a button turns nothing
        {kLeft, true, true, false},  // a left click is a click when looking toggles
        {kLeft, false, false, false},
        {kRight, true, true, true},  // latched on
        {kRight, false, false, true},
        {-1, false, false, true},  // still looking without a button held
        {kMiddle, true, true, true},
        {kMiddle, false, false, true},
        {kRight, true, true, false},  // the next right click lets go
        {kRight, false, false, false},
    };
    for (bool toggles : {false, true}) {
        SCOPED_TRACE(toggles ? "toggle" : "hold");
        PointerLook look;
        look.toggles = toggles;
        unsigned held = 0;
        for (size_t i = 0; i < steps.size(); ++i) {
            const MouseStep& st = steps[i];
            if (st.button >= 0) {
                const unsigned bit = 1u << st.button;
                held = st.down ? (held | bit) : (held & ~bit);
                look.Button(st.button, st.down, held != 0);
            }
            EXPECT_EQ(look.Looking(), toggles ? st.lookingToggle : st.lookingHold) << "step " << i;
        }
    }
    PointerLook latched;
    latched.toggles = true;
    latched.Button(kRight, true, true);
    latched.Release();
    EXPECT_FALSE(latched.Looking()) << "focus lost: the view lets go";
}

TEST(KeyBindings, TheOrbitKeysBindTwoWordAxesAndSurviveASaveAndARead) {
    const KeyBindings defaults = KeyBindings::Defaults();
    struct Orbit {
        const char* axis;
        float direction;
        Key key;
    };
    const Orbit orbit[] = {{"Mouse X", -1, Key::Comma},
                           {"Mouse X", 1, Key::Period},
                           {"Mouse Y", 1, Key::PageUp},
                           {"Mouse Y", -1, Key::PageDown},
                           {"Mouse ScrollWheel", -0.05f, Key::Minus},
                           {"Mouse ScrollWheel", 0.05f, Key::Equals}};
    const KeyBindings reread = KeyBindings::Parse(defaults.ToText());
    for (const Orbit& o : orbit) {
        SCOPED_TRACE(o.axis);
        for (const KeyBindings* table : {&defaults, &reread}) {
            const std::vector<Key> keys = table->KeysOf(o.axis, o.direction);
            ASSERT_EQ(keys.size(), 1u);
            EXPECT_EQ(keys.front(), o.key);
        }
    }
    EXPECT_EQ(reread.entries().size(), defaults.entries().size());
}

TEST_F(InputFixture, AnOrbitKeyHeldTurnsTheLookAxisAsTheMouseWould) {
    feed.SetBindings(KeyBindings::Defaults());
    feed.SetKey(Key::Period, true);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1);
    feed.SetKey(Key::Period, false);
    feed.SetKey(Key::PageDown, true);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1);
}

}  // namespace
}  // namespace furrow::test
