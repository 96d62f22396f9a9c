// A latched frame taken from one feed and put back in another reads the same to every
// reader, and putting a frame back lets go of whatever the live feed held.

#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputFeed.h"

namespace furrow {
namespace {

// What every reader of the feed sees, in one comparable record.
struct Seen {
    bool mountHeld, mountDown, startUp;
    float horizontal, mouseX;
    bool wHeld, wDown, escapeUp;
    bool leftHeld, leftDown;
    bool padAHeld, padADown;
    Vec2 pointer;
    std::vector<Touch> touches;
    bool operator==(const Seen&) const = default;
};

Seen Read(const InputFeed& f) {
    return {f.ButtonHeld("Mount"),
            f.ButtonDown("Mount"),
            f.ButtonUp("Start"),
            f.Axis("Horizontal"),
            f.Axis("Mouse X"),
            f.KeyHeld(Key::W),
            f.KeyDown(Key::W),
            f.KeyUp(Key::Escape),
            f.MouseButtonHeld(0),
            f.MouseButtonDown(0),
            f.PadButtonHeld(PadButton::A),
            f.PadButtonDown(PadButton::A),
            f.pointer(),
            f.touches()};
}

TEST(LatchedInput, AFramePutBackReadsAsItWasLatchedAndReplacesTheLiveOne) {
    InputFeed live;
    live.SetButton("Start", InputSources::Script, true);
    live.SetKey(Key::Escape, true);
    live.BeginTouch(4, {10, 20});
    live.Latch();
    // The frame under test: edges down and up, levels, deltas, a moved touch.
    live.SetButton("Start", InputSources::Script, false);
    live.SetKey(Key::Escape, false);
    live.PressButton("Mount");
    live.SetAxis("Horizontal", InputSources::Script, -0.5f);
    live.AddPointerMotion({30, 0});
    live.SetKey(Key::W, true);
    live.SetMouseButton(0, true);
    live.SetPadButton(PadButton::A, 7, true);
    live.SetPointer({100, 50});
    live.MoveTouch(4, {15, 25});
    live.Latch();
    const LatchedInput frame = live.Latched();
    const Seen recorded = Read(live);
    ASSERT_TRUE(recorded.mountDown && recorded.startUp && recorded.escapeUp && recorded.wDown);

    InputFeed replayed;
    // Live input of its own, which the recorded frame must replace entirely.
    replayed.SetButton("Jump", InputSources::Keyboard, true);
    replayed.SetKey(Key::A, true);
    replayed.SetAxis("Tilt", InputSources::Gamepad, 1);
    replayed.BeginTouch(9, {1, 1});
    replayed.Latch();
    replayed.RestoreLatched(frame);
    EXPECT_EQ(Read(replayed), recorded);
    EXPECT_FALSE(replayed.ButtonHeld("Jump"));
    EXPECT_FALSE(replayed.KeyHeld(Key::A));
    EXPECT_EQ(replayed.Axis("Tilt"), 0);
    EXPECT_EQ(replayed.Latched(), frame);

    replayed.RestoreLatched(LatchedInput{});
    EXPECT_EQ(replayed.Latched(), LatchedInput{});
    EXPECT_FALSE(replayed.ButtonHeld("Mount"));
    EXPECT_TRUE(replayed.touches().empty());
}

// A replay's own keys count presses, so a tap too quick for any frame still counts, and a
// frame put back over the live one leaves the count alone.
TEST(LatchedInput, KeyPressesAreCountedWhateverTheLatchMakesOfThem) {
    InputFeed feed;
    feed.SetKey(Key::Space, true);
    feed.SetKey(Key::Space, false);  // within one frame
    feed.PressKey(Key::Space);
    feed.SetKey(Key::Space, true);
    feed.SetKey(Key::Space, true);  // a repeat of the held key is no new press
    feed.Latch();
    feed.RestoreLatched(LatchedInput{});
    EXPECT_EQ(feed.KeyPressCount(Key::Space), 3);
    EXPECT_EQ(feed.KeyPressCount(Key::Escape), 0);
}

// A brake set to toggle reads held between two presses; a replay feeds no live presses, so
// the latch has to travel with the frame or the brake lets go at once in the played-back run.
TEST(LatchedInput, AToggledButtonStaysLatchedOnWhenItsFrameIsPutBack) {
    InputFeed live;
    live.SetToggles("Brake", true);
    live.PressButton("Brake");
    live.Latch();
    live.Latch();  // the press is over; the toggle holds it on
    ASSERT_TRUE(live.ButtonHeld("Brake"));
    const LatchedInput frame = live.Latched();

    InputFeed replayed;
    replayed.SetToggles("Brake", true);
    replayed.Latch();
    replayed.RestoreLatched(frame);
    EXPECT_TRUE(replayed.ButtonHeld("Brake"));
    EXPECT_FALSE(replayed.ButtonDown("Brake"));

    replayed.RestoreLatched(LatchedInput{});
    EXPECT_FALSE(replayed.ButtonHeld("Brake")) << "a frame without the latch lets go";
}

}  // namespace
}  // namespace furrow
