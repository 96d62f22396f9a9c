// The fade image's states and the scripted animation activity, on real animators.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/hud/CutsceneActivity.h"
#include "game/hud/ImageFader.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

using test::kFrame;

// The state a layer is in or is blending to.
std::string Heading(const Animator& a, int layer) {
    // The next state's name is empty when no blend is running, and then the current state counts.
    // During a blend from Idle to Open this gives "Open", so a check need not wait for the blend
    // to end.
    std::string next = a.GetNextStateInfo(layer).name;
    return next.empty() ? a.GetCurrentStateName(layer) : next;
}

// ---------------------------------------------------------------- ImageFader

class ImageFaderTest : public ::testing::Test {
protected:
    // The image starts disabled so that a fade has to enable it. Idle is added first and is the
    // state the animator begins in.
    ImageFaderTest() {
        auto controller = std::make_shared<AnimatorController>();
        AnimLayer& base = controller->AddLayer("Base Layer");
        base.AddState("Idle", 1.0f);
        base.AddState("FadeIn", 1.0f);
        base.AddState("FadeOut", 1.0f);
        // The dot is part of the name: this is a single state on the base layer, found by the
        // whole string.
        base.AddState("FadeInOut.FadeIn", 2.0f);
        anim = &fadeObj.AddComponent<Animator>();
        anim->controller = controller;
        image = &fadeObj.AddComponent<Image>();
        image->SetEnabled(false);
        fader = &fadeObj.AddComponent<ImageFader>();
        fader->anim = anim;
        fader->img = image;
        engine.Step(kFrame);
    }

    Engine engine;
    // Members are initialised in declaration order, so the engine exists before this object is
    // created.
    SceneObject& fadeObj = CreateObject("FadeImg");
    Animator* anim = nullptr;
    Image* image = nullptr;
    ImageFader* fader = nullptr;
};

TEST_F(ImageFaderTest, EachStartShowsTheImageAndBlendsToItsState) {
    struct Case {
        void (*start)(ImageFader&);
        const char* state;
    } cases[] = {
        {[](ImageFader& f) { f.StartFadeIn(); }, "FadeIn"},
        {[](ImageFader& f) { f.StartFadeOut(); }, "FadeOut"},
        {[](ImageFader& f) { f.StartFadeIn_Out(); }, "FadeInOut.FadeIn"},
    };
    // The cases share one animator and run in order: FadeIn leaves Idle, FadeOut leaves FadeIn,
    // and the last leaves FadeOut. Each state left is one second long, so every blend takes 0.1 s.
    // The two-second state comes last and is never left, which keeps the timing below the same for
    // all three.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Disabled again on each pass, or the previous case would already have enabled it.
        image->SetEnabled(false);
        c.start(*fader);
        EXPECT_TRUE(image->enabled());
        EXPECT_TRUE(anim->IsInTransition(0));
        EXPECT_EQ(anim->GetNextStateInfo(0).name, c.state);
        // A tenth of the one-second state it leaves.
        engine.RunRealSeconds(0.05f);
        EXPECT_TRUE(anim->IsInTransition(0));
        // This brings the total to 0.15 s, past the end of the 0.1 s blend.
        engine.RunRealSeconds(0.1f);
        EXPECT_FALSE(anim->IsInTransition(0));
        EXPECT_EQ(anim->GetCurrentStateName(0), c.state);
    }
}

TEST_F(ImageFaderTest, FadingInWhileAlreadyFadedInLeavesTheFadeAsItIs) {
    fader->StartFadeIn();
    // Half a second is long enough for the blend to end and short enough that the one-second state
    // is still running.
    engine.RunRealSeconds(0.5f);
    ASSERT_EQ(anim->GetCurrentStateName(0), "FadeIn");
    float before = anim->GetCurrentStateInfo(0).normalizedTime;
    fader->StartFadeIn();
    EXPECT_FALSE(anim->IsInTransition(0));
    EXPECT_FLOAT_EQ(anim->GetCurrentStateInfo(0).normalizedTime, before);
    // A restart would begin again near zero, so a time above the earlier one proves the fade
    // simply went on.
    engine.Step(kFrame);
    EXPECT_GT(anim->GetCurrentStateInfo(0).normalizedTime, before) << "not restarted";
}

// ---------------------------------------------------------------- CutsceneActivity

class CutsceneActivityTest : public ::testing::Test {
protected:
    // The object is inactive before its components are added, so a test can set names and switches
    // before the activity wakes. Idle and Dim come first in their layers and are the starting
    // states.
    CutsceneActivityTest() {
        auto layers = std::make_shared<AnimatorController>();
        AnimLayer& base = layers->AddLayer("Base Layer");
        base.AddState("Idle", 1.0f, true);
        base.AddState("Open", 1.0f, true);
        AnimLayer& glow = layers->AddLayer("Glow");
        glow.AddState("Dim", 1.0f, true);
        glow.AddState("Bright", 1.0f, true);
        layers->AddBool("ScaleInOut");
        this->controller = layers;
        activityObj.SetActive(false);
        anim = &activityObj.AddComponent<Animator>();
        anim->controller = layers;
        activity = &activityObj.AddComponent<CutsceneActivity>();
    }

    // The names must be in place before activation, which is what starts playback. The half second
    // lets the blends finish, so tests can read current states.
    void Create(std::vector<std::string> names) {
        activity->Animation_Name = std::move(names);
        activityObj.SetActive(true);
        engine.RunRealSeconds(0.5f);
    }

    Engine engine;
    std::shared_ptr<const AnimatorController> controller;
    SceneObject& activityObj = CreateObject("Activity");
    Animator* anim = nullptr;
    CutsceneActivity* activity = nullptr;
};

// The shorter of the two lists decides: three names on two layers play two, and one name leaves
// layer 1 in its starting state Dim.
TEST_F(CutsceneActivityTest, PlaysOneNameForEachLayerBothHave) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::string layer0, layer1;
    } cases[] = {
        {"more names than layers", {"Open", "Bright", "Extra"}, "Open", "Bright"},
        {"fewer names than layers", {"Open"}, "Open", "Dim"},
        {"no names", {}, "Idle", "Dim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // Each case gets its own object with a fresh animator, so no state carries over from the
        // case before.
        SceneObject& obj = CreateObject(c.what);
        obj.SetActive(false);
        auto& a = obj.AddComponent<Animator>();
        a.controller = controller;
        obj.AddComponent<CutsceneActivity>().Animation_Name = c.names;
        obj.SetActive(true);
        engine.RunRealSeconds(0.5f);
        EXPECT_EQ(a.GetCurrentStateName(0), c.layer0);
        EXPECT_EQ(a.GetCurrentStateName(1), c.layer1);
        EXPECT_TRUE(log.Lines(LogLevel::Warning).empty()) << "the extra name must not be tried";
    }
}

// The first part also relies on atOnEnable being off by default, since activation alone must leave
// the layer in Idle.
TEST_F(CutsceneActivityTest, StartAndEnableSwitchesDecideWhenItPlays) {
    activity->atStart = false;
    Create({"Open", "Bright"});
    EXPECT_EQ(anim->GetCurrentStateName(0), "Idle");

    activity->atOnEnable = true;
    // Setting the switch on an active object plays nothing by itself. The object has to go off and
    // on again for the enable step to run.
    activityObj.SetActive(false);
    activityObj.SetActive(true);
    engine.RunRealSeconds(0.5f);
    EXPECT_EQ(anim->GetCurrentStateName(0), "Open");
    EXPECT_EQ(anim->GetCurrentStateName(1), "Bright");
}

TEST_F(CutsceneActivityTest, PlayAnimationOnlyKeepsTheCurrentStatePlaying) {
    Create({"Open", "Bright"});
    // No frame runs after this reading, so the time can be compared for equality: a replay from
    // the start would change it.
    float before = anim->GetCurrentStateInfo(0).normalizedTime;

    activity->PlayAnimation("Idle");
    EXPECT_FALSE(anim->IsInTransition(0)) << "a state that is not playing is not started";
    EXPECT_EQ(Heading(*anim, 0), "Open");

    activity->PlayAnimation("Open");
    EXPECT_FALSE(anim->IsInTransition(0));
    EXPECT_FLOAT_EQ(anim->GetCurrentStateInfo(0).normalizedTime, before);
}

TEST_F(CutsceneActivityTest, PlayAnimationWithoutANameReplaysOnlyChangedLayers) {
    Create({"Open", "Bright"});
    // Only layer 1 is moved off its name while layer 0 stays on "Open", so the empty name has just
    // one layer to bring back.
    anim->Play("Dim", 1, 0);
    activity->PlayAnimation("");
    EXPECT_FALSE(anim->IsInTransition(0));
    // Heading accepts a blend that has only begun, since no frame has run since the call.
    EXPECT_EQ(Heading(*anim, 1), "Bright");

    // Now layer 0 is off its name too. Layer 0 acts as the gate, so layer 1 stays in Dim although
    // it also differs.
    anim->Play("Idle", 0, 0);
    anim->Play("Dim", 1, 0);
    activity->PlayAnimation("");
    EXPECT_EQ(Heading(*anim, 1), "Dim") << "layer 0 off its first name: nothing plays";
}

TEST_F(CutsceneActivityTest, BoolsByNameAndStopping) {
    Create({"Open", "Bright"});
    // The calls go by method name with a string argument, so this also checks that both methods
    // can be reached that way.
    ASSERT_TRUE(SendCall(activityObj, "SetBool", "ScaleInOut"));
    EXPECT_TRUE(anim->GetBool("ScaleInOut"));
    ASSERT_TRUE(SendCall(activityObj, "ResetBool", "ScaleInOut"));
    EXPECT_FALSE(anim->GetBool("ScaleInOut"));

    // The bool is set again because the reset above cleared it. Otherwise the last check would
    // pass even if stopping left bools alone.
    activity->SetBool("ScaleInOut");
    activity->StopAnimation();
    // Stopping takes effect at once on both layers, with no frame in between.
    EXPECT_EQ(anim->GetCurrentStateName(0), "Idle");
    EXPECT_EQ(anim->GetCurrentStateName(1), "Dim");
    EXPECT_FALSE(anim->GetBool("ScaleInOut"));
}

}  // namespace
}  // namespace furrow
