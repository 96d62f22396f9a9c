// Timed routines and delayed calls.

#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace furrow::test {
namespace {

// Appends the number to a label (built in two steps: g++ 12 warns falsely about
// "literal" + std::string in optimised builds).
std::string Tagged(const char* label, int n) {
    std::string s = label;
    s += std::to_string(n);
    return s;
}

class Stepper : public Component {
public:
    // The routines write their steps here, some with the frame number, so a test can check both
    // the order and the frame of each resume.
    std::vector<std::string> log;

    Routine WaitGame(float seconds) {
        log.push_back("begin");
        co_await WaitSeconds{seconds};
        log.push_back(Tagged("after ", Time::frameCount));
    }
    Routine WaitReal(float seconds) {
        co_await WaitSecondsRealtime{seconds};
        log.push_back("real");
    }
    Routine Frames() {
        log.push_back(Tagged("f", Time::frameCount));
        co_await NextFrame{};
        log.push_back(Tagged("f", Time::frameCount));
        co_await EndOfFrame{};
        log.push_back(Tagged("end", Time::frameCount));
    }
    Routine Inner() {
        log.push_back("inner");
        co_await NextFrame{};
        log.push_back("inner done");
    }
    // Outer is held at its first line until Inner has run to its end, including Inner's own wait
    // for a frame.
    Routine Outer() {
        co_await Inner();
        log.push_back("outer done");
    }
    Routine Forever() {
        for (;;) {
            log.push_back("tick");
            co_await NextFrame{};
        }
    }
    Routine Init() {
        log.push_back("Init");
        co_await NextFrame{};
    }
    void Ping() { log.push_back(Tagged("Ping ", Time::frameCount)); }

    // The names that StartRoutine and Invoke take as strings come from this table. Init is entered
    // as a routine and Ping as a plain call, which is why starting Ping as a routine is refused.
    FURROW_CALLS(Stepper, FURROW_ROUTINE(Init), FURROW_CALL(Ping))
};

class RoutineTest : public ::testing::Test {
protected:
    Engine engine;
    // Declared after engine because members are built in order and this one needs the engine's
    // active scene.
    Stepper& stepper = engine.scenes().active().CreateObject("S").AddComponent<Stepper>();
};

TEST_F(RoutineTest, FirstStepRunsAtOnceAndGameWaitsFollowTheTimeScale) {
    stepper.StartRoutine(stepper.WaitGame(0.5f));
    // No frame has run yet: StartRoutine itself carries the routine to its first wait.
    EXPECT_EQ(stepper.log, (std::vector<std::string>{"begin"}));
    Time::timeScale = 0;
    engine.RunFrames(600);
    EXPECT_EQ(stepper.log.size(), 1u) << "a paused game never ends a game-time wait";
    Time::timeScale = 1;
    // Between frames the counter already holds the number of the coming frame, so the first frame
    // after the pause is before + 0 and the 30th is before + 29.
    int before = Time::frameCount;
    engine.RunFrames(40);
    ASSERT_EQ(stepper.log.size(), 2u);
    // 0.5 s at 60 frames a second: the 30th frame after the pause ends the wait.
    EXPECT_EQ(stepper.log[1], Tagged("after ", before + 29));
}

TEST_F(RoutineTest, RealTimeWaitsIgnoreThePause) {
    Time::timeScale = 0;
    stepper.StartRoutine(stepper.WaitReal(1.0f));
    // 59 frames are about 0.98 s, just short of the wait. The two that follow reach 1.02 s,
    // leaving a frame of room for rounding in the summed frame times.
    engine.RunFrames(59);
    EXPECT_TRUE(stepper.log.empty());
    engine.RunFrames(2);
    EXPECT_EQ(stepper.log, (std::vector<std::string>{"real"}));
}

TEST_F(RoutineTest, NextFrameAndEndOfFrameResumeWhereExpected) {
    engine.Step(1 / 60.f);  // frame 0 done
    stepper.StartRoutine(stepper.Frames());
    engine.Step(1 / 60.f);  // frame 1: the routine started before it, so it resumes in it
    // The first "f1" is written by StartRoutine before the frame runs; the other two entries come
    // from within that frame, at its normal resume and at its end.
    EXPECT_EQ(stepper.log, (std::vector<std::string>{"f1", "f1", "end1"}));
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndFirst) {
    stepper.StartRoutine(stepper.Outer());
    EXPECT_EQ(stepper.log, (std::vector<std::string>{"inner"}));
    engine.Step(1 / 60.f);
    // Outer goes on in the same frame in which Inner ends, with no extra frame in between.
    EXPECT_EQ(stepper.log, (std::vector<std::string>{"inner", "inner done", "outer done"}));
    EXPECT_EQ(engine.scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, RoutinesStopWithTheirComponent) {
    struct Case {
        const char* what;
        std::function<void(Stepper&)> stop;
    };
    std::vector<Case> cases = {
        {"disabled", [](Stepper& s) { s.SetEnabled(false); }},
        {"object deactivated", [](Stepper& s) { s.object().SetActive(false); }},
        {"destroyed", [](Stepper& s) { Destroy(s.object()); }},
        {"stopped by name", [](Stepper& s) { s.StopAllRoutines(); }},
    };
    for (const auto& c : cases) {
        Stepper& s = engine.scenes().active().CreateObject(c.what).AddComponent<Stepper>();
        // The destroyed case leaves s dangling once frames have run, so the later check goes
        // through the handle.
        Ref<Stepper> ref = &s;
        s.StartRoutine(s.Forever());
        engine.RunFrames(2);
        c.stop(s);
        // Read before another frame runs, while a component passed to Destroy is still in place.
        size_t ticks = s.log.size();
        engine.RunFrames(3);
        if (ref.IsAlive()) {
            EXPECT_EQ(ref->log.size(), ticks) << c.what;
        }
        // The fixture's own stepper has started nothing in this test, so zero means the routine
        // was really dropped, not just left waiting.
        EXPECT_EQ(engine.scheduler().routineCount(), 0u) << c.what;
    }
}

TEST_F(RoutineTest, StartedByNameAndStoppedByHandle) {
    RoutineHandle h = stepper.StartRoutine("Init");
    EXPECT_TRUE(h);
    EXPECT_EQ(stepper.log, (std::vector<std::string>{"Init"}));
    RoutineHandle forever = stepper.StartRoutine(stepper.Forever());
    stepper.StopRoutine(forever);
    EXPECT_FALSE(engine.scheduler().IsRunning(forever));
    LogCapture logs;
    // Ping is a known name, so this tests the kind of entry and not the lookup: the handle is
    // empty and one error is logged.
    EXPECT_FALSE(stepper.StartRoutine("Ping")) << "not a routine";
    EXPECT_EQ(logs.Lines(LogLevel::Error).size(), 1u);
}

TEST_F(RoutineTest, DelayedCallsRunOnceInGameTimeAndCanBeCancelled) {
    stepper.Invoke("Ping", 1.0f);
    EXPECT_TRUE(stepper.IsInvoking("Ping"));
    Time::timeScale = 0;
    engine.RunFrames(300);
    EXPECT_TRUE(stepper.log.empty());
    Time::timeScale = 1;
    // The 300 paused frames count for nothing, so the delay of 1 s still needs 60 frames: 59 leave
    // it pending and the next one fires it.
    engine.RunFrames(59);
    EXPECT_TRUE(stepper.log.empty());
    engine.RunFrames(1);
    EXPECT_EQ(stepper.log.size(), 1u);
    // Two more seconds would show a call that repeats.
    engine.RunFrames(120);
    EXPECT_EQ(stepper.log.size(), 1u);
    EXPECT_FALSE(stepper.IsInvoking("Ping"));

    stepper.Invoke("Ping", 0.2f);
    stepper.CancelInvoke("Ping");
    engine.RunFrames(30);
    EXPECT_EQ(stepper.log.size(), 1u);
}

TEST_F(RoutineTest, DelayedCallOfARoutineStartsItAndUnknownNamesAreReported) {
    // Init logs on its first step, so its entry shows that the delayed call started the routine.
    // Ten frames are about 0.17 s, past the delay of 0.1.
    Invoke(stepper, "Init", 0.1f);
    engine.RunFrames(10);
    EXPECT_EQ(stepper.log, (std::vector<std::string>{"Init"}));
    // The capture begins before Invoke, so the error is counted whether it is reported at the call
    // or when the delay ends.
    LogCapture logs;
    stepper.Invoke("Nope", 0);
    engine.Step(1 / 60.f);
    EXPECT_EQ(logs.Lines(LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace furrow::test
