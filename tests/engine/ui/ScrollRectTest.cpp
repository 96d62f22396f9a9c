// Scroll views: the offset held between its ends, the wheel, drags and keys moving it, the
// draw list clipped to the viewport, hidden content out of the pointer's reach, and focus
// that scrolls a control into view.

#include <algorithm>

#include "engine/input/InputSystem.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiNavigator.h"
#include "engine/ui/UiTree.h"
#include "tests/TestSupport.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace furrow::test {
namespace {

// A 300 × 200 viewport at (100, 100) over an 800 tall content: a button near the content's
// top, one near its bottom, and a button below the viewport outside it.
class ScrollRectTest : public UiTest {
protected:
    ScrollRectTest() : canvas(MakeCanvas("Canvas")) {
        input = &engine.AddSystem(std::make_unique<InputSystem>());
        Image& viewport = MakeImage("Viewport", canvas, kView);
        view = &viewport.object().AddComponent<ScrollRect>();
        view->fitContentToText = false;
        content = &MakeRect("Content", viewport, {0, 0, 300, 800});
        // Content space: the content's lower-left corner, 800 below its top.
        top = &MakeButton("Top", *content, {20, 720, 120, 60}, topClicks);
        deep = &MakeButton("Deep", *content, {20, 40, 120, 60}, deepClicks);
        below = &MakeButton("Below", canvas, {100, 20, 120, 60}, belowClicks);
        track = &MakeRect("Track", viewport, {290, 0, 10, 200});
        handle = &MakeRect("Handle", *track, {0, 0, 10, 10});
        view->content = content;
        view->scrollbarTrack = track;
        view->scrollbarHandle = handle;
        nav = &scene().CreateObject("Nav").AddComponent<UiNavigator>();
        Step();
    }
    ~ScrollRectTest() override { Selectable::SetFocused(nullptr); }

    void Step() { engine.Step(kFrame); }
    void Press(Key key) {
        input->feed().PressKey(key);
        Step();
        Step();
    }
    // Where a button of the content is on screen now.
    static Vec2 CentreOf(const Button& b) {
        return b.GetComponent<RectTransform>()->screenRect().center();
    }

    static constexpr Rect kView{100, 100, 300, 200};
    Canvas& canvas;
    InputSystem* input = nullptr;
    ScrollRect* view = nullptr;
    RectTransform* content = nullptr;
    RectTransform* track = nullptr;
    RectTransform* handle = nullptr;
    UiNavigator* nav = nullptr;
    Button* top = nullptr;
    Button* deep = nullptr;
    Button* below = nullptr;
    int topClicks = 0, deepClicks = 0, belowClicks = 0;
};

TEST_F(ScrollRectTest, TheOffsetStaysBetweenTheTopAndTheEndOfTheContent) {
    EXPECT_FLOAT_EQ(view->maxScrollOffset(), 600);
    struct Case {
        float asked, held;
    };
    for (const Case& c : {Case{-50, 0}, Case{250, 250}, Case{600, 600}, Case{5000, 600}}) {
        view->SetScrollOffset(c.asked);
        EXPECT_FLOAT_EQ(view->scrollOffset(), c.held) << c.asked;
        Step();
        // The content's top sits `held` above the viewport's top.
        EXPECT_NEAR(content->screenRect().yMax(), kView.yMax() + c.held, 1e-3f) << c.asked;
    }
    view->ScrollBy(-100);
    EXPECT_FLOAT_EQ(view->scrollOffset(), 500);

    // Content that fits cannot scroll, and its scroll bar goes away.
    content->sizeDelta.y = 150;
    Step();
    EXPECT_FLOAT_EQ(view->maxScrollOffset(), 0);
    EXPECT_FLOAT_EQ(view->scrollOffset(), 0);
    EXPECT_FALSE(track->object().activeSelf());
}

TEST_F(ScrollRectTest, TheScrollBarHandleShowsTheShareInViewAndWhereItIs) {
    // A quarter of the content is in view: the handle is a quarter of the 200 tall track.
    struct Case {
        float offset, handleTop;
    };
    for (const Case& c : {Case{0, 300}, Case{300, 225}, Case{600, 150}}) {
        view->SetScrollOffset(c.offset);
        Step();
        const Rect r = handle->screenRect();
        EXPECT_NEAR(r.height, 50, 1e-3f) << c.offset;
        EXPECT_NEAR(r.yMax(), c.handleTop, 1e-3f) << c.offset;
    }
    EXPECT_TRUE(track->object().activeSelf());
}

TEST_F(ScrollRectTest, TheWheelScrollsOnlyWhileThePointerIsOnTheView) {
    auto wheel = [&](Vec2 pointer, float notches) {
        input->feed().SetPointer(pointer);
        input->feed().AddScroll(notches);
        Step();
    };
    wheel({200, 200}, -2);  // toward the user: down the text
    EXPECT_NEAR(view->scrollOffset(), 96, 1e-3f);
    wheel({200, 200}, 1);
    EXPECT_NEAR(view->scrollOffset(), 48, 1e-3f);
    wheel({600, 200}, -3);  // beside the view
    EXPECT_NEAR(view->scrollOffset(), 48, 1e-3f);

    // A dialog laid over the view takes the wheel from it.
    Image& dialog = MakeImage("Dialog", canvas, {0, 0, 800, 600});
    wheel({200, 200}, -3);
    EXPECT_NEAR(view->scrollOffset(), 48, 1e-3f);
    dialog.object().SetActive(false);
    wheel({200, 200}, -100);
    EXPECT_FLOAT_EQ(view->scrollOffset(), 600) << "held at the end";
}

TEST_F(ScrollRectTest, ADragMovesTheContentWithThePointerAndClicksNothing) {
    const Vec2 press = CentreOf(*top);
    events.PointerDown(press);
    events.PointerMove(press + Vec2{0, 6});
    EXPECT_FLOAT_EQ(view->scrollOffset(), 0) << "a small wobble is still a tap";
    events.PointerMove(press + Vec2{0, 130});
    EXPECT_FLOAT_EQ(view->scrollOffset(), 130);
    EXPECT_EQ(top->state(), SelectionState::Normal) << "the button let go when the drag began";
    events.PointerMove(press + Vec2{0, 90});
    EXPECT_FLOAT_EQ(view->scrollOffset(), 90);
    events.PointerUp(press + Vec2{0, 90});
    EXPECT_EQ(topClicks, 0);

    // Dragged far past the end it holds there; a tap afterwards clicks as before.
    events.PointerDown({200, 150});
    events.PointerMove({200, 150 + 2000});
    events.PointerUp({200, 150 + 2000});
    EXPECT_FLOAT_EQ(view->scrollOffset(), 600);
    Step();
    events.Tap(CentreOf(*deep));
    EXPECT_EQ(deepClicks, 1);
}

TEST_F(ScrollRectTest, ASliderInsideKeepsItsOwnDrags) {
    Image& trackImage = MakeImage("SliderTrack", *content, {20, 600, 200, 30});
    auto& slider = trackImage.object().AddComponent<Slider>();
    Step();
    const Vec2 left = trackImage.rectTransform()->screenRect().center() - Vec2{80, 0};
    events.PointerDown(left);
    events.PointerMove(left + Vec2{160, 40});
    events.PointerUp(left + Vec2{160, 40});
    EXPECT_FLOAT_EQ(view->scrollOffset(), 0);
    EXPECT_GT(slider.value(), 0.8f);
}

TEST_F(ScrollRectTest, TheDrawListCarriesTheViewportAsClipAndDropsWhatIsScrolledAway) {
    auto find = [](const std::vector<UiDrawItem>& items, const std::string& name) {
        auto it = std::find_if(items.begin(), items.end(),
                               [&](const UiDrawItem& i) { return i.graphic->name() == name; });
        return it == items.end() ? nullptr : &*it;
    };
    std::vector<UiDrawItem> items = UiTree::CollectDrawItems();
    const UiDrawItem* viewport = find(items, "Viewport");
    const UiDrawItem* topItem = find(items, "Top");
    ASSERT_NE(viewport, nullptr);
    ASSERT_NE(topItem, nullptr);
    EXPECT_FALSE(viewport->clipped) << "the mask clips what lies below it, not itself";
    EXPECT_TRUE(topItem->clipped);
    ExpectRectNear(topItem->clipRect, kView);
    EXPECT_EQ(find(items, "Deep"), nullptr) << "wholly below the view";
    EXPECT_FALSE(find(items, "Below")->clipped);

    // A mask inside the content clips to the overlap of both.
    RectTransform& inner = MakeRect("Inner", *content, {200, 700, 200, 200});
    inner.object().AddComponent<RectMask>();
    MakeImage("InnerImage", inner, {0, 0, 200, 200});
    view->SetScrollOffset(600);
    Step();
    items = UiTree::CollectDrawItems();
    EXPECT_EQ(find(items, "Top"), nullptr);
    ASSERT_NE(find(items, "Deep"), nullptr);
    ExpectRectNear(find(items, "Deep")->clipRect, kView);
    EXPECT_EQ(find(items, "InnerImage"), nullptr);
    view->SetScrollOffset(0);
    Step();
    items = UiTree::CollectDrawItems();
    ASSERT_NE(find(items, "InnerImage"), nullptr);
    // Inner spans x 300..500, y 200..400 on screen; the view x 100..400, y 100..300.
    ExpectRectNear(find(items, "InnerImage")->clipRect, {300, 200, 100, 100});
}

TEST_F(ScrollRectTest, ContentScrolledOutOfTheViewIsNotHit) {
    // Scrolled to the top, "Deep" lies below the view, right over "Below" on screen; a sheet
    // under the whole content shows where the content is.
    deep->GetComponent<RectTransform>()->anchoredPosition = {0, 520};
    MakeImage("Sheet", *content, {0, 0, 300, 800});
    Step();
    const Vec2 hidden = CentreOf(*deep);
    ASSERT_TRUE(below->GetComponent<RectTransform>()->screenRect().Contains(hidden));
    events.Tap(hidden);
    EXPECT_EQ(deepClicks, 0);
    EXPECT_EQ(belowClicks, 1);
    EXPECT_FALSE(UiEventSystem::IsPointerOverUi({250, 60}))
        << "the hidden part of the content covers nothing";
    EXPECT_TRUE(UiEventSystem::IsPointerOverUi({250, 150}));
}

TEST_F(ScrollRectTest, AFocusedViewScrollsByKeysAndStickThenHandsTheFocusOn) {
    Selectable::SetFocused(view);
    Press(Key::Down);
    EXPECT_FLOAT_EQ(view->scrollOffset(), view->keyStep);
    EXPECT_EQ(Selectable::focused(), view);
    Press(Key::Up);
    EXPECT_FLOAT_EQ(view->scrollOffset(), 0);
    Press(Key::Up);
    EXPECT_EQ(Selectable::focused(), top) << "at the top the press moves on, to a control above";

    // Holding the stick scrolls on at its speed: one step for the push, then a steady glide.
    Selectable::SetFocused(view);
    const int frames = 30;
    for (int i = 0; i < frames; ++i) {
        input->feed().SetAxis("Vertical", InputSources::Gamepad, -1);
        Step();
    }
    input->feed().SetAxis("Vertical", InputSources::Gamepad, 0);
    Step();
    const float glide = view->stickSpeed * kFrame * frames;
    EXPECT_NEAR(view->scrollOffset(), view->keyStep + glide, view->stickSpeed * kFrame * 1.5f);
    EXPECT_EQ(Selectable::focused(), view);

    // At the end the next push moves the focus into the content, then out below the view.
    view->SetScrollOffset(600);
    Press(Key::Down);
    EXPECT_EQ(Selectable::focused(), deep);
    Press(Key::Down);
    EXPECT_EQ(Selectable::focused(), below);
}

TEST_F(ScrollRectTest, AControlInsideThatTakesTheFocusIsScrolledIntoView) {
    EXPECT_TRUE(UiNavigator::CanReach(*deep)) << "reachable though scrolled out of sight";
    Selectable::SetFocused(deep);
    Step();
    const Rect shown = deep->GetComponent<RectTransform>()->screenRect();
    EXPECT_GE(shown.yMin(), kView.yMin());
    EXPECT_LE(shown.yMax(), kView.yMax());
    // As little as needed: it rests just inside the bottom edge, by the margin.
    EXPECT_NEAR(shown.yMin(), kView.yMin() + view->focusMargin, 1e-3f);

    Selectable::SetFocused(top);
    Step();
    EXPECT_NEAR(top->GetComponent<RectTransform>()->screenRect().yMax(),
                kView.yMax() - view->focusMargin, 1e-3f);
    Press(Key::Return);
    EXPECT_EQ(topClicks, 1);
}

}  // namespace
}  // namespace furrow::test
