// Banner slots (SetMessage, ClearMessage) and progress counters (ShowCount).

#include "tests/game/hud/HudScene.h"

#include "engine/core/Log.h"

namespace furrow::test {
namespace {

using HudMessages = HudScene;

// The checks at 0.9 and about 1.05 seconds sit on either side of the one-second delay. The slot is
// not marked as used until the text arrives, so a second message sent in between still sees it as
// free.
TEST_F(HudMessages, SetMessageOnAFreeSlotSlidesTheTextInOneSecondLater) {
    Hud().SetMessage("Plough the field", 0);
    Run(0.9f);
    EXPECT_EQ(TextOf(Banner(0)), "");
    EXPECT_FALSE(Animated(Banner(0)));
    EXPECT_FALSE(Banner(0).used);

    Run(0.15f);
    EXPECT_EQ(TextOf(Banner(0)), "Plough the field");
    EXPECT_TRUE(Animated(Banner(0)));
    EXPECT_TRUE(Banner(0).used);
    EXPECT_FALSE(Banner(1).used);
}

// Reusing a busy slot has two stages: at once the old banner reads "DONE" and closes together with
// every counter, whatever slot they are in, and a second later the new text slides in.
TEST_F(HudMessages, SetMessageOnASlotInUseClosesItAndEveryCounterFirst) {
    Hud().SetMessage("Plough the field", 1);
    Hud().ShowCount(0, 1, 5, 0, true);
    Hud().ShowCount(0, 2, 5, 1, true);
    Run(1.1f);
    // Stops the test here if the slot is not in use, since the rest would then exercise the
    // free-slot path.
    ASSERT_TRUE(Banner(1).used);

    Hud().SetMessage("Sow the seeds", 1);
    EXPECT_EQ(TextOf(Banner(1)), "DONE");
    EXPECT_FALSE(Animated(Banner(1)));
    EXPECT_FALSE(Banner(1).used);
    for (int i = 0; i < kSlots; ++i) {
        EXPECT_FALSE(Counter(i).used) << "counter " << i;
        EXPECT_FALSE(Animated(Counter(i))) << "counter " << i;
    }

    Run(0.9f);
    EXPECT_EQ(TextOf(Banner(1)), "DONE");
    Run(0.15f);
    EXPECT_EQ(TextOf(Banner(1)), "Sow the seeds");
    EXPECT_TRUE(Animated(Banner(1)));
    EXPECT_TRUE(Banner(1).used);
}

TEST_F(HudMessages, TwoMessagesOnAFreeSlotEndWithTheLater) {
    Hud().SetMessage("first", 0);
    Run(0.5f);
    Hud().SetMessage("second", 0);
    Run(0.6f);
    EXPECT_EQ(TextOf(Banner(0)), "first");
    Run(0.5f);
    EXPECT_EQ(TextOf(Banner(0)), "second");
}

TEST_F(HudMessages, ClearMessageTreatsANegativeIndexAsSlotZero) {
    Hud().SetMessage("Plough the field", 0);
    Hud().SetMessage("Water the crop", 1);
    Run(1.1f);

    Hud().ClearMessage(-1);
    EXPECT_EQ(TextOf(Banner(0)), "DONE");
    EXPECT_FALSE(Animated(Banner(0)));
    EXPECT_FALSE(Banner(0).used);
    EXPECT_TRUE(Banner(1).used);
    EXPECT_EQ(TextOf(Banner(1)), "Water the crop");
}

// kSlots is one past the last valid index. Each of the four calls logs one error, and the wait
// gives a delayed write time to show up. Unlike ClearMessage, ShowCount rejects -1 instead of
// using slot 0.
TEST_F(HudMessages, SlotIndexOutsideTheArrayChangesNothing) {
    LogCapture log;
    Hud().SetMessage("lost", kSlots);
    Hud().ClearMessage(kSlots);
    Hud().ShowCount(0, 1, 2, kSlots, true);
    Hud().ShowCount(0, 1, 2, -1, false);
    Run(1.1f);
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 4u);
    for (int i = 0; i < kSlots; ++i) {
        EXPECT_FALSE(Banner(i).used);
        EXPECT_EQ(TextOf(Banner(i)), "");
        EXPECT_FALSE(Counter(i).used);
    }
}

// A counter is marked as used at once, unlike a banner, but its text also waits a second. Once it
// is in use, a new count is written immediately.
TEST_F(HudMessages, CounterSlidesInThenReadsAndUpdatesAtOnce) {
    SceneObject& root = Counter(0).anim->object();
    ASSERT_FALSE(root.activeSelf());

    Hud().ShowCount(0, 3, 5, 0, true);
    EXPECT_TRUE(root.activeSelf());
    EXPECT_TRUE(Counter(0).used);
    Run(0.1f);
    EXPECT_TRUE(Animated(Counter(0)));
    EXPECT_EQ(TextOf(Counter(0)), "");

    Run(1);
    EXPECT_EQ(TextOf(Counter(0)), "03/05");

    Hud().ShowCount(0, 4, 5, 0, true);
    EXPECT_EQ(TextOf(Counter(0)), "04/05");
}

TEST_F(HudMessages, CounterTextHasAtLeastTwoDigitsEach) {
    struct Case {
        int count, total;
        const char* text;
    };
    // The same slot serves all the cases. No count reaches its total, so the counter stays in use
    // from one case to the next.
    for (Case c : {Case{3, 5, "03/05"}, Case{12, 120, "12/120"}, Case{0, 7, "00/07"},
                   Case{100, 250, "100/250"}}) {
        Hud().ShowCount(0, c.count, c.total, 0, true);
        Run(1.1f);
        EXPECT_EQ(TextOf(Counter(0)), c.text);
    }
}

// At 5 of 5 the slot is free again at once, but the counter stays up for another second so that
// the final count can be read.
TEST_F(HudMessages, ReachedGoalFreesTheCounterAndSlidesItOutASecondLater) {
    Hud().ShowCount(0, 4, 5, 0, true);
    Run(1.1f);

    Hud().ShowCount(0, 5, 5, 0, true);
    EXPECT_EQ(TextOf(Counter(0)), "05/05");
    EXPECT_FALSE(Counter(0).used);
    Run(0.9f);
    EXPECT_TRUE(Animated(Counter(0)));
    Run(0.15f);
    EXPECT_FALSE(Animated(Counter(0)));
    EXPECT_TRUE(Counter(0).anim->object().activeSelf()) << "slid out, not switched off";
}

// The slide-out is due one second after the goal, and the slot is taken again at half a second.
// Running two more seconds passes that point, so a slide-out that was still pending would close
// the new counter.
TEST_F(HudMessages, CounterRetakenWithinTheClosingSecondStaysUp) {
    Hud().ShowCount(0, 4, 5, 0, true);
    Run(1.1f);
    Hud().ShowCount(0, 5, 5, 0, true);
    Run(0.5f);
    Hud().ShowCount(0, 1, 3, 0, true);
    Run(2);
    EXPECT_TRUE(Counter(0).used);
    EXPECT_TRUE(Animated(Counter(0)));
    EXPECT_EQ(TextOf(Counter(0)), "01/03");
}

TEST_F(HudMessages, HidingACounter) {
    // A free slot is left alone.
    Hud().ShowCount(0, 1, 5, 1, false);
    EXPECT_FALSE(Counter(1).anim->object().activeSelf());
    EXPECT_FALSE(Counter(1).used);

    // A slot in use is freed and slides out at once.
    Hud().ShowCount(0, 1, 5, 0, true);
    Run(1.1f);
    // Count and total are ignored when hiding: the call passes 0 and 0, yet the text still reads
    // "01/05".
    Hud().ShowCount(0, 0, 0, 0, false);
    EXPECT_FALSE(Counter(0).used);
    EXPECT_FALSE(Animated(Counter(0)));
    EXPECT_EQ(TextOf(Counter(0)), "01/05");
}

// Counter 1 was never shown, so its object must still be off afterwards; closing all counters must
// not switch on an idle one.
TEST_F(HudMessages, ClearAllCountClosesOnlyCountersInUse) {
    Hud().ShowCount(0, 1, 5, 0, true);
    Run(1.1f);
    Hud().ClearAll_Count();
    EXPECT_FALSE(Counter(0).used);
    EXPECT_FALSE(Animated(Counter(0)));
    EXPECT_FALSE(Counter(1).anim->object().activeSelf()) << "a free slot is not touched";
}

}  // namespace
}  // namespace furrow::test
