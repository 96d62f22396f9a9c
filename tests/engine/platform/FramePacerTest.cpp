// The frame cap: a loop that does no work is held to its rate, a late frame starts the
// schedule again instead of being made up for, and no cap means no waiting.

#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Objects.h"

namespace furrow {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::duration;
using std::chrono::duration_cast;
using std::chrono::milliseconds;

// A clock that moves only when the loop works or the pacer sleeps.
struct FakeTime {
    Clock::time_point t{};
    std::vector<Clock::time_point> frameEnds;
    void Attach(FramePacer& pacer) {
        pacer.now = [this] { return t; };
        pacer.sleepUntil = [this](Clock::time_point until) {
            if (until > t) {
                t = until;
            }
        };
    }
    double Seconds() const { return duration<double>(t.time_since_epoch()).count(); }
};

TEST(FramePacer, HoldsAnIdleLoopToItsRate) {
    for (double rate : {30.0, 60.0, 144.0}) {
        FramePacer pacer(rate);
        FakeTime time;
        time.Attach(pacer);
        for (int i = 0; i < 120; ++i) {
            pacer.Wait();
        }
        EXPECT_NEAR(time.Seconds(), 120 / rate, 1e-3) << rate;
    }
}

TEST(FramePacer, ALateFrameIsNotMadeUpWithABurst) {
    FramePacer pacer(50);  // 20 ms a frame
    FakeTime time;
    time.Attach(pacer);
    pacer.Wait();
    time.t += milliseconds(200);  // one slow frame: a scene load
    pacer.Wait();
    std::vector<double> gaps;
    for (int i = 0; i < 5; ++i) {
        const Clock::time_point before = time.t;
        time.t += milliseconds(5);  // the frame's own work
        pacer.Wait();
        gaps.push_back(duration<double, std::milli>(time.t - before).count());
    }
    for (double gap : gaps) {
        EXPECT_NEAR(gap, 20, 1e-3) << "frames after a late one keep their spacing";
    }
}

TEST(FramePacer, NoCapNeverWaits) {
    FramePacer pacer(0);
    FakeTime time;
    time.Attach(pacer);
    for (int i = 0; i < 100; ++i) {
        pacer.Wait();
    }
    EXPECT_EQ(time.Seconds(), 0);
}

// The real clock: an engine stepping headless frames with nothing to draw cannot outrun the
// cap (sleeping never ends early, so this bound holds on any machine).
TEST(FramePacer, HoldsAHeadlessEngineLoopOnTheRealClock) {
    Engine engine;
    FramePacer pacer(100);
    const auto start = Clock::now();
    for (int i = 0; i < 30; ++i) {
        engine.Step(0.01f);
        pacer.Wait();
    }
    EXPECT_GE(duration<double>(Clock::now() - start).count(), 0.29);
}

}  // namespace
}  // namespace furrow
