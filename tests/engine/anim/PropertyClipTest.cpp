// Clips driving UI properties: a banner sliding in and out, a looping pulse, group and
// image alpha by path, and the blend of a cross-fade.

#include <gtest/gtest.h>

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Objects.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace furrow::test {
namespace {

// Steps an engine in fixed frames and reads back the UI and transform values that an Animator's
// clips write. A test builds objects under the fixture's canvas, fills an AnimatorController with
// layers, states and clips, assigns it to an Animator, then alternates commands with Run. The
// frame length is a power of two, so frame counts give exact times: 16 frames are 0.25 s and 32
// are 0.5 s. The screen size is shared by the whole process, so the fixture saves it and puts it
// back.
constexpr float kDt = 1.0f / 64.0f;

class PropertyClipTest : public ::testing::Test {
protected:
    PropertyClipTest() {
        Screen::SetSize(800, 600);
        // Matching the reference resolution to the screen makes one canvas unit one pixel, which
        // the expected rectangles rely on.
        canvas.referenceResolution = {800, 600};
    }
    ~PropertyClipTest() override {
        Screen::SetSize(static_cast<int>(_savedScreen.x), static_cast<int>(_savedScreen.y));
    }

    void Run(int frames) { engine.RunFrames(frames, kDt); }
    SceneObject& Make(const std::string& name, Transform* parent) {
        return engine.scenes().active().CreateObject(name, parent);
    }

    // Member initialisers run before the constructor body, so this reads the old size before
    // SetSize replaces it.
    Vec2 _savedScreen = Screen::size();
    // Must stay above canvas, whose initialiser already creates an object in this engine.
    Engine engine;
    Canvas& canvas = Make("Canvas", nullptr).AddComponent<Canvas>();
};

TEST_F(PropertyClipTest, BannerSlidesInAndOutWithItsBool) {
    // A 300 × 60 banner hanging from the top edge, parked above the screen.
    SceneObject& banner = Make("Banner", &canvas.transform());
    auto& rt = banner.AddComponent<RectTransform>();
    // With anchors and pivot at top centre, anchoredPosition.y is the distance of the banner's top
    // edge from the screen's top. At 60 its bottom lies at 600 + 60 - 60 = 600; at -20 its top
    // lies at 580.
    rt.anchorMin = rt.anchorMax = {0.5f, 1};
    rt.pivot = {0.5f, 1};
    rt.sizeDelta = {300, 60};
    rt.anchoredPosition = {0, 60};

    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Animate");
    AnimLayer& l = c->AddLayer("Base");
    auto in = AnimationClip::Make("In", 0.5f);
    in->Track("", AnimProperty::AnchoredPositionY, {{0, 60}, {0.5f, -20}});
    auto out = AnimationClip::Make("Out", 0.5f);
    out->Track("", AnimProperty::AnchoredPositionY, {{0, -20}, {0.5f, 60}});
    // The state added first is the one the layer starts in. It has no clip, so y keeps the value
    // set above.
    l.AddState("Hidden");
    l.AddState("SlideIn", in);
    l.AddState("SlideOut", out);
    AnimCondition on{"Animate", ConditionMode::If}, off{"Animate", ConditionMode::IfNot};
    l.AddTransition("Hidden", AnimTransition::When("SlideIn", {on}));
    l.AddTransition("SlideIn", AnimTransition::When("SlideOut", {off}));
    l.AddTransition("SlideOut", AnimTransition::When("SlideIn", {on}));
    auto& anim = banner.AddComponent<Animator>();
    anim.controller = c;

    Run(10);
    EXPECT_FLOAT_EQ(rt.anchoredPosition.y, 60);
    EXPECT_FLOAT_EQ(rt.screenRect().yMin(), 600);  // just out of sight

    anim.SetBool("Animate", true);
    // The first frame only takes the transition; the other 16 play 0.25 of 0.5 s, half of the way
    // from 60 to -20, which is 20.
    Run(17);  // the frame that starts the slide, and a quarter second
    EXPECT_FLOAT_EQ(rt.anchoredPosition.y, 20);
    Run(16);
    EXPECT_FLOAT_EQ(rt.anchoredPosition.y, -20);
    Run(64);  // holds at the end
    EXPECT_FLOAT_EQ(rt.anchoredPosition.y, -20);
    Rect shown = rt.screenRect();
    EXPECT_FLOAT_EQ(shown.yMax(), 580);
    EXPECT_FLOAT_EQ(shown.xMin(), 250);

    anim.SetBool("Animate", false);
    // Again one frame for the transition and 32 for the whole clip. No transition leads back to
    // Hidden, so SlideOut stays current.
    Run(33);
    EXPECT_FLOAT_EQ(rt.anchoredPosition.y, 60);
    EXPECT_TRUE(anim.IsInState(0, "SlideOut"));
}

TEST_F(PropertyClipTest, LoopingPulseRepeatsAndAClampedClipHolds) {
    SceneObject& icon = Make("Icon", &canvas.transform());
    icon.AddComponent<RectTransform>();
    auto c = std::make_shared<AnimatorController>();
    AnimLayer& l = c->AddLayer("Base");
    auto pulse = AnimationClip::Make("Pulse", 1, true);
    pulse->Track("", AnimProperty::LocalScaleX, {{0, 1}, {0.5f, 1.5f}, {1, 1}})
        .Track("", AnimProperty::LocalScaleY, {{0, 1}, {0.5f, 1.5f}, {1, 1}});
    auto grow = AnimationClip::Make("Grow", 1);
    grow->Track("", AnimProperty::LocalScaleX, {{0, 1}, {1, 3}});
    l.AddState("Pulse", pulse);
    l.AddState("Grow", grow);
    auto& anim = icon.AddComponent<Animator>();
    anim.controller = c;

    // The starting state needs no transition frame: 16 frames are 0.25 s, midway between the keys
    // 1 and 1.5.
    Run(16);
    EXPECT_FLOAT_EQ(icon.transform().localScale().x, 1.25f);
    Run(64);  // one period later
    EXPECT_FLOAT_EQ(icon.transform().localScale().x, 1.25f);
    EXPECT_FLOAT_EQ(icon.transform().localScale().y, 1.25f);
    // Normalized time counts finished loops too: 80 frames are 1.25 periods, not 0.25.
    EXPECT_FLOAT_EQ(anim.GetCurrentStateInfo(0).normalizedTime, 1.25f);

    anim.Play("Grow", 0, 0);
    Run(200);
    EXPECT_FLOAT_EQ(icon.transform().localScale().x, 3);
    // Y is animated by Pulse only: back to where it was bound.
    EXPECT_FLOAT_EQ(icon.transform().localScale().y, 1);
}

TEST_F(PropertyClipTest, TracksReachChildrenByPathAndMissingOnesWarnOnce) {
    SceneObject& root = Make("Popup", &canvas.transform());
    root.AddComponent<RectTransform>();
    SceneObject& panel = Make("Panel", &root.transform());
    auto& group = panel.AddComponent<CanvasGroup>();
    SceneObject& icon = Make("Icon", &panel.transform());
    auto& img = icon.AddComponent<Image>();

    auto c = std::make_shared<AnimatorController>();
    auto fade = AnimationClip::Make("Fade", 1);
    fade->Track("Panel", AnimProperty::GroupAlpha, {{0, 0}, {1, 1}})
        .Track("Panel/Icon", AnimProperty::ColorA, {{0, 1}, {1, 0.5f}})
        .Track("Panel/Gone", AnimProperty::ColorA, {{0, 1}})
        .Track("Panel", AnimProperty::FillAmount, {{0, 1}});  // a group has no fill
    c->AddLayer("Base").AddState("Fade", fade);
    auto& anim = root.AddComponent<Animator>();
    anim.controller = c;

    // Capture starts before the first frame, when the tracks are bound and the warnings appear.
    LogCapture log;
    Run(32);
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);
    EXPECT_FLOAT_EQ(img.color.w, 0.75f);
    Run(32);
    // Binding again looks up the same paths, and the exact list below fails if either warning is
    // repeated.
    anim.Rebind();
    Run(1);
    EXPECT_EQ(
        log.Lines(LogLevel::Warning),
        (std::vector<std::string>{"[anim] \"Popup\": no object at \"Panel/Gone\" for a clip track",
                                  "[anim] \"Popup\": \"Panel\" has nothing for fillAmount"}));
}

TEST_F(PropertyClipTest, CrossFadeBlendsAndAnInterruptedBlendGoesOnFromWhereItWas) {
    SceneObject& marker = Make("Marker", nullptr);
    auto c = std::make_shared<AnimatorController>();
    AnimLayer& l = c->AddLayer("Base");
    // One key per clip makes each position constant, so x shows the blend weight directly.
    const std::pair<const char*, float> positions[] = {{"A", 0}, {"B", 10}, {"C", 100}};
    for (const auto& [name, at] : positions) {
        auto clip = AnimationClip::Make(name, 1);
        clip->Track("", AnimProperty::LocalPositionX, {{0, at}});
        l.AddState(name, clip);
    }
    auto& anim = marker.AddComponent<Animator>();
    anim.controller = c;
    auto x = [&] { return marker.transform().localPosition().x; };

    Run(1);
    anim.CrossFadeInFixedTime("B", 0.5f);
    // A fade asked for between frames counts from the next frame: 0.25 of 0.5 s gives 0 + 10 × 0.5
    // = 5.
    Run(16);
    EXPECT_FLOAT_EQ(x(), 5);
    anim.CrossFade("C", 0.5f);  // from the half-way pose, over half of B's second
    Run(16);
    // Half of the way from the held 5 to 100 is 52.5; starting from B's own 10 would give 55.
    EXPECT_FLOAT_EQ(x(), 52.5f);
    // The state being left stays current until the fade is complete.
    EXPECT_EQ(anim.GetCurrentStateName(0), "B");
    Run(16);
    EXPECT_FLOAT_EQ(x(), 100);
    EXPECT_EQ(anim.GetCurrentStateName(0), "C");
}

}  // namespace
}  // namespace furrow::test
