// The state machine: cross-fades, parameter-driven transitions, layers, rebind and the
// warnings for names that do not exist.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"

namespace furrow::test {
namespace {

// Frames of 1/64 s keep the clock exact in binary.
constexpr float kDt = 1.0f / 64.0f;

// Runs a small two-layer controller on a door and checks states, blends and parameters frame by
// frame. Tests set parameters or ask for a state, advance a counted number of 1/64 s frames, and
// read back state names, normalized times and the door's x position. The base layer goes from Idle
// to Open to Close and back, driven by a bool, while the overlay layer reacts to a trigger and
// pulls x towards 20 by its weight. Expected values follow from frame counts, so changing a clip
// length or blend time means recomputing them.
class AnimatorStateTest : public ::testing::Test {
protected:
    AnimatorStateTest() {
        auto c = std::make_shared<AnimatorController>();
        c->AddBool("open");
        // Starts as true, so a reset that merely cleared every bool would be noticed.
        c->AddBool("lit", true);
        c->AddFloat("speed", 1);
        c->AddTrigger("alarm");

        AnimLayer& base = c->AddLayer("Base");
        base.AddState("Idle", 1, true);
        auto swing = AnimationClip::Make("Swing", 2);
        // Moves x from 0 to 10 over two seconds, which is 128 frames.
        swing->Track("", AnimProperty::LocalPositionX, {{0, 0}, {2, 10}});
        base.AddState("Open", swing);
        base.AddState("Close", 0.5f);
        // A quarter-second blend, or 16 frames.
        base.AddTransition("Idle",
                           AnimTransition::When("Open", {{"open", ConditionMode::If}}, 0.25f));
        // Both conditions have to hold: `open` is false and the clip has played to its end.
        // Clearing the bool early therefore does not cut the swing short.
        base.AddTransition("Open", {.to = "Close",
                                    .conditions = {{"open", ConditionMode::IfNot}},
                                    .hasExitTime = true,
                                    .duration = 0});
        base.AddTransition("Close", AnimTransition::AtExit("Idle"));

        AnimLayer& overlay = c->AddLayer("Overlay", 0.5f);
        overlay.AddState("Calm");
        auto shove = AnimationClip::Make("Shove", 1);
        // A single key gives a constant 20, so the blended value depends on the layer weight and
        // not on the time.
        shove->Track("", AnimProperty::LocalPositionX, {{0, 20}});
        overlay.AddState("Alert", shove);
        overlay.AddAnyStateTransition(
            AnimTransition::When("Alert", {{"alarm", ConditionMode::If}}));
        overlay.AddTransition("Alert", AnimTransition::AtExit("Calm"));
        controller = c;

        // The resting value 3 differs from the 0 at which Swing starts and from Shove's 20, so the
        // tests can tell which of them is in effect. It is set before the controller is assigned.
        door.transform().SetLocalPosition({3, 0, 0});
        anim.controller = controller;
    }

    void Run(int frames) { engine.RunFrames(frames, kDt); }
    float X() const { return door.transform().localPosition().x; }

    AnimatorControllerPtr controller;
    // The declaration order matters: `door` is created in this engine's scene and `anim` is added
    // to `door`.
    Engine engine;
    SceneObject& door = engine.scenes().active().CreateObject("Door");
    Animator& anim = door.AddComponent<Animator>();
};

// The fade length is a share of the current state's length: 0.5 of Idle's one second is 32 frames.
// Until the last of them Idle stays the current state and Open is reported as the next one.
TEST_F(AnimatorStateTest, CrossFadeToAnotherStateChangesTheStateWhenTheBlendEnds) {
    Run(16);
    EXPECT_TRUE(anim.IsInState(0, "Idle"));
    EXPECT_FLOAT_EQ(anim.GetCurrentStateInfo(0).normalizedTime, 0.25f);

    anim.CrossFade("Open", 0.5f);  // half of Idle's second
    EXPECT_TRUE(anim.IsInTransition(0));
    EXPECT_EQ(anim.GetCurrentStateName(0), "Idle");
    EXPECT_EQ(anim.GetNextStateInfo(0).name, "Open");

    Run(16);
    EXPECT_EQ(anim.GetCurrentStateName(0), "Idle");
    EXPECT_FLOAT_EQ(anim.GetNextStateInfo(0).normalizedTime, 0.125f);  // 0.25 s of 2 s

    Run(16);
    EXPECT_FALSE(anim.IsInTransition(0));
    EXPECT_EQ(anim.GetCurrentStateName(0), "Open");
    // Open's clock ran during the blend: 32 frames are 0.5 s, a quarter of its two seconds.
    EXPECT_FLOAT_EQ(anim.GetCurrentStateInfo(0).normalizedTime, 0.25f);
    EXPECT_TRUE(anim.GetNextStateInfo(0).name.empty());
}

TEST_F(AnimatorStateTest, CrossFadeToThePlayingStateKeepsItGoing) {
    Run(16);
    anim.CrossFade("Idle", 0.5f);
    EXPECT_FALSE(anim.IsInTransition(0));
    Run(16);
    // 32 frames in all since the start, so the cross-fade to itself cost no time.
    EXPECT_FLOAT_EQ(anim.GetCurrentStateInfo(0).normalizedTime, 0.5f);

    // Nor does a second cross-fade to where a blend already goes restart the blend.
    anim.CrossFadeInFixedTime("Open", 0.5f);
    Run(8);
    // Must be ignored. A restarted blend would put Open at 0.0625 after the next 8 frames, where
    // the uninterrupted one stands at 16 frames, 0.25 s of 2 s, or 0.125.
    anim.CrossFade("Open", 0.1f);
    Run(8);
    EXPECT_TRUE(anim.IsInTransition(0));
    EXPECT_FLOAT_EQ(anim.GetNextStateInfo(0).normalizedTime, 0.125f);

    // Play without a time leaves a playing state alone; with one it jumps.
    Run(32);
    anim.Play("Open");
    // Open has run for 16 + 32 = 48 frames, 0.75 s of its two seconds.
    EXPECT_FLOAT_EQ(anim.GetCurrentStateInfo(0).normalizedTime, 0.375f);
    anim.Play("Open", 0, 0);
    EXPECT_FLOAT_EQ(anim.GetCurrentStateInfo(0).normalizedTime, 0);
}

// Open's time counts from the start of the blend, so 16 + 111 = 127 frames leave it one short of
// its 128, and the next frame makes the switch.
TEST_F(AnimatorStateTest, BoolParameterDrivesTransitionsAndExitTimesHoldThem) {
    anim.SetBool("open", true);
    Run(1);  // parameters set during a frame act in that frame's step
    EXPECT_TRUE(anim.IsInTransition(0));
    Run(16);  // the quarter-second blend
    EXPECT_TRUE(anim.IsInState(0, "Open"));
    EXPECT_FALSE(anim.IsInTransition(0));

    anim.SetBool("open", false);
    Run(111);  // Open plays out its two seconds first
    EXPECT_TRUE(anim.IsInState(0, "Open"));
    Run(1);
    EXPECT_TRUE(anim.IsInState(0, "Close"));
    Run(32);  // and Close its half second
    EXPECT_TRUE(anim.IsInState(0, "Idle"));
    EXPECT_FALSE(anim.GetBool("open"));
    EXPECT_TRUE(anim.GetBool("lit"));
}

// Every value is first moved away from its default, so each check after Rebind can fail on its
// own. The restore is complete before another frame runs.
TEST_F(AnimatorStateTest, RebindRestoresInitialStatesParametersAndValues) {
    anim.SetBool("open", true);
    anim.SetBool("lit", false);
    anim.SetFloat("speed", 4);
    anim.SetLayerWeight(1, 1);
    Run(48);
    ASSERT_TRUE(anim.IsInState(0, "Open"));
    EXPECT_NE(X(), 3);

    anim.Rebind();
    EXPECT_FLOAT_EQ(X(), 3);
    EXPECT_TRUE(anim.IsInState(0, "Idle"));
    EXPECT_FLOAT_EQ(anim.GetCurrentStateInfo(0).normalizedTime, 0);
    EXPECT_TRUE(anim.IsInState(1, "Calm"));
    EXPECT_FALSE(anim.GetBool("open"));
    EXPECT_TRUE(anim.GetBool("lit"));
    EXPECT_FLOAT_EQ(anim.GetFloat("speed"), 1);
    EXPECT_FLOAT_EQ(anim.GetLayerWeight(1), 0.5f);
    // If `open` had kept its value, the first of these frames would start the transition again and
    // move the door.
    Run(4);
    EXPECT_FLOAT_EQ(X(), 3);  // nothing is opening any more
}

// Eight calls produce four warnings: each unknown name or wrong type is reported once, even when
// it is used through different methods, as CrossFade and Play do with "Nowhere".
TEST_F(AnimatorStateTest, UnknownNamesWarnOnceAndChangeNothing) {
    LogCapture log;
    Run(4);
    anim.SetBool("opne", true);
    anim.SetBool("opne", true);
    EXPECT_FALSE(anim.GetBool("opne"));
    anim.CrossFade("Nowhere", 0.1f);
    anim.Play("Nowhere");
    anim.SetFloat("open", 2);  // a bool, not a float
    anim.SetFloat("open", 2);
    // An explicit layer limits the search, so a state that exists on another layer counts as
    // unknown.
    anim.CrossFade("Alert", 0.1f, 0);  // lives on layer 1, not 0
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (std::vector<std::string>{"[anim] \"Door\": no parameter \"opne\"",
                                        "[anim] \"Door\": no state \"Nowhere\"",
                                        "[anim] \"Door\": parameter \"open\" is of another type",
                                        "[anim] \"Door\": no state \"Alert\""}));
    EXPECT_TRUE(anim.IsInState(0, "Idle"));
    EXPECT_FALSE(anim.IsInTransition(0));
    EXPECT_FALSE(anim.GetBool("open"));
}

TEST_F(AnimatorStateTest, LayersAreFoundByNameAndBlendByWeight) {
    EXPECT_EQ(anim.layerCount(), 2);
    EXPECT_EQ(anim.GetLayerName(1), "Overlay");
    EXPECT_EQ(anim.GetLayerIndex("Overlay"), 1);
    EXPECT_EQ(anim.GetLayerIndex("Missing"), -1);

    // Without a layer all of them are searched, and a zero-length fade switches at once, before
    // any frame.
    anim.CrossFade("Alert", 0);  // found on layer 1
    EXPECT_TRUE(anim.IsInState(1, "Alert"));
    EXPECT_TRUE(anim.IsInState(0, "Idle"));
    Run(1);
    // Idle does not drive x, so the base is the resting 3: 3 + (20 - 3) * 0.5 = 11.5.
    EXPECT_FLOAT_EQ(X(), 11.5f);  // half-way from the resting 3 to 20
    anim.SetLayerWeight(1, 1);
    Run(1);
    EXPECT_FLOAT_EQ(X(), 20);

    // The prefix names the layer. Calm has no clip, so x falls back to the resting value.
    anim.Play("Overlay.Calm");
    Run(1);
    EXPECT_TRUE(anim.IsInState(1, "Calm"));
    EXPECT_FLOAT_EQ(X(), 3);
}

// The transition that uses the trigger also clears it. Otherwise the any-state transition could
// fire again and Alert would not give way to Calm after its second.
TEST_F(AnimatorStateTest, TriggerFiresOneTransitionAndIsUsedUp) {
    anim.SetTrigger("alarm");
    Run(1);
    EXPECT_TRUE(anim.IsInState(1, "Alert"));
    EXPECT_FALSE(anim.GetBool("alarm"));
    Run(64);  // Alert's second, then back
    EXPECT_TRUE(anim.IsInState(1, "Calm"));
}

// By default both the state and the parameters are lost on disabling. The first half switches off
// the whole object, the second only the component, with the keep flag set. 32 frames are enough to
// finish the blend into Open.
TEST_F(AnimatorStateTest, DisablingResetsUnlessTheStateIsKept) {
    anim.SetBool("open", true);
    Run(32);
    door.SetActive(false);
    door.SetActive(true);
    EXPECT_TRUE(anim.IsInState(0, "Idle"));
    EXPECT_FALSE(anim.GetBool("open"));

    anim.keepStateOnDisable = true;
    anim.SetBool("open", true);
    Run(32);
    anim.SetEnabled(false);
    anim.SetEnabled(true);
    EXPECT_TRUE(anim.IsInState(0, "Open"));
    EXPECT_TRUE(anim.GetBool("open"));
}

TEST_F(AnimatorStateTest, GameTimeStopsItUnlessItRunsOnRealTime) {
    Time::timeScale = 0;
    Run(16);
    EXPECT_FLOAT_EQ(anim.GetCurrentStateInfo(0).normalizedTime, 0);
    anim.updateMode = AnimatorUpdateMode::UnscaledTime;
    Run(16);
    // Only the 16 frames after the mode change count; the time spent stopped is not made up.
    EXPECT_FLOAT_EQ(anim.GetCurrentStateInfo(0).normalizedTime, 0.25f);
    // The time scale is global, so it is put back for the tests that follow.
    Time::timeScale = 1;
}

}  // namespace
}  // namespace furrow::test
