// Slider values, the scale pulse, and listeners that survive cloning.

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/ScalePulse.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace furrow::test {
namespace {

using WidgetTest = UiTest;

// One slider serves all rows, so each row starts with the value the previous one left, which may
// lie outside the new range: 100 is still held when the 10 to 20 row begins.
TEST_F(WidgetTest, SliderKeepsItsValueInRange) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    // Both ends clamp, as 1.7 gives 1 and 0 in 10 to 20 gives 10; with whole numbers 41.6 rounds
    // to 42 rather than being cut to 41.
    const Case cases[] = {
        {0, 1, false, 0.4f, 0.4f},     {0, 1, false, 1.7f, 1},    {0, 1, false, -3, 0},
        {0, 100, false, 99.5f, 99.5f}, {0, 100, true, 41.6f, 42}, {0, 100, true, 250, 100},
        {10, 20, false, 0, 10},
    };
    Canvas& canvas = MakeCanvas("Canvas");
    auto& slider = MakeRect("Slider", canvas, {0, 0, 100, 10}).object().AddComponent<Slider>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "] set " << c.set);
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.wholeNumbers = c.whole;
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.expected);
    }
}

TEST_F(WidgetTest, SliderReportsChangesOnlyAndShowsItsValue) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& track = MakeRect("Track", canvas, {0, 0, 200, 20});
    auto& slider = track.object().AddComponent<Slider>();
    auto& fill = MakeRect("Fill", track, {0, 0, 0, 0});
    // With anchorMin left at the lower-left corner and a zero size, the fill spans whatever part
    // of the track its anchors enclose.
    fill.anchorMax = {1, 1};
    slider.fillRect = &fill;
    std::vector<float> heard;
    slider.onValueChanged.AddListener([&heard](float v) { heard.push_back(v); });

    slider.SetValue(0.5f);
    slider.SetValue(0.5f);
    slider.SetValue(2);  // clamps to 1: a change
    slider.SetValue(3);  // still 1: none
    slider.SetValueWithoutNotify(0.25f);
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 1}));
    // The silent set adds nothing to the heard values but still moves the fill, with no frame in
    // between: 0.25 of 200 is 50.
    ExpectRectNear(fill.screenRect(), {0, 0, 50, 20});

    // Narrowing the range afterwards pulls the value in, and the fill follows.
    slider.maxValue = 0.125f;
    slider.minValue = 0;
    // The limits are plain fields, so a frame runs before the checks. The held 0.25 drops to
    // 0.125, which is the whole of the new range, hence the full 200 width.
    engine.Step(1 / 60.f);
    EXPECT_FLOAT_EQ(slider.value(), 0.125f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 1);
    ExpectRectNear(fill.screenRect(), {0, 0, 200, 20});
}

TEST_F(WidgetTest, ScalePulseSwellsWhileEnabledAndRestoresTheScale) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& button = MakeRect("Connect", canvas, {0, 0, 100, 100});
    button.transform().SetLocalScale({2, 2, 1});
    auto& pulse = button.object().AddComponent<ScalePulse>();
    pulse.amplitude = 0.25f;
    pulse.period = 1;

    // Both start outside the expected 2 to 2.5, so the first frame replaces them.
    float lo = 10, hi = 0;
    // 90 frames are one and a half periods, so the loop ends at a peak, 2 * 1.25 = 2.5, and not
    // back at the resting scale.
    for (int i = 0; i < 90; ++i) {
        engine.Step(1 / 60.f);
        float x = button.transform().localScale().x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        EXPECT_FLOAT_EQ(button.transform().localScale().y, x);
    }
    EXPECT_GE(lo, 2.0f);
    EXPECT_NEAR(hi, 2.5f, 1e-3f);
    EXPECT_NE(button.transform().localScale().x, 2.0f);  // caught mid-swell

    // The scale is back at once, without another frame.
    pulse.SetEnabled(false);
    EXPECT_EQ(button.transform().localScale(), (Vec3{2, 2, 1}));

    // Re-enabled after the game resized it: pulses around the new size. Pausing stops it.
    button.transform().SetLocalScale({1, 1, 1});
    pulse.SetEnabled(true);
    // The time scale is shared by the whole program, so it has to return to 1 before the test
    // ends.
    Time::timeScale = 0;
    engine.RunFrames(10);
    EXPECT_EQ(button.transform().localScale(), (Vec3{1, 1, 1}));
    Time::timeScale = 1;
    // The pulse starts afresh when enabled: carried on from the earlier peak, another half period
    // would end at rest.
    engine.RunFrames(30);
    EXPECT_NEAR(button.transform().localScale().x, 1.25f, 1e-3f);  // half a period: full swell
    button.object().SetActive(false);
    EXPECT_EQ(button.transform().localScale(), (Vec3{1, 1, 1}));
}

// Counts the clicks of the button on its own object.
class ClickCounter : public Component {
public:
    int clicks = 0;
    void Count() { ++clicks; }
};

TEST_F(WidgetTest, MethodListenerOfAClonedButtonCallsTheClone) {
    Canvas& canvas = MakeCanvas("Canvas");
    int lambdaCalls = 0;
    Button& original = MakeButton("Level", canvas, {0, 0, 100, 100}, lambdaCalls);
    auto& counter = original.object().AddComponent<ClickCounter>();
    // Bound to a component and a method rather than a lambda, so the clone can redirect it to its
    // own counter.
    original.onClick.AddListener(counter, &ClickCounter::Count);

    SceneObject& copy = Clone(original.object(), Vec3{300, 50, 0}, Quat{}, &canvas.transform());
    // Inside the copy, which starts at (300, 50), and clear of the original, which ends at x 100.
    events.Tap({310, 60});
    EXPECT_EQ(copy.GetComponent<ClickCounter>()->clicks, 1);
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_EQ(lambdaCalls, 1);  // plain functions are copied as they are

    // A listener whose owner is gone is skipped.
    copy.GetComponent<Button>()->onClick.RemoveListeners(*copy.GetComponent<ClickCounter>());
    // Added after cloning, so the copy's button calls the original's counter here.
    copy.GetComponent<Button>()->onClick.AddListener(counter, &ClickCounter::Count);
    Destroy(counter);
    engine.Step(1 / 60.f);
    events.Tap({310, 60});
    EXPECT_EQ(lambdaCalls, 2);
    EXPECT_EQ(copy.GetComponent<ClickCounter>()->clicks, 1);
}

TEST_F(WidgetTest, ListenerRemovedDuringInvokeIsNotCalledAgain) {
    UiEvent<> event;
    std::vector<int> calls;
    // Declared ahead of the first listener, which captures it by reference and reads the id only
    // when invoked.
    ListenerId second = 0;
    event.AddListener([&] {
        calls.push_back(1);
        event.RemoveListener(second);
        event.AddListener([&] { calls.push_back(3); });
    });
    second = event.AddListener([&] { calls.push_back(2); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    calls.clear();
    event.Invoke();
    // The 3 added during the first call runs now, while the one added during this call waits for
    // the next.
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace furrow::test
