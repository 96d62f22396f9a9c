// Which element a touch reaches: draw order, canvases, groups, interactable flags, and
// clicks that need the down and the up on the same element.

#include <functional>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LinkText.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace furrow::test {
namespace {

class PointerEventsTest : public UiTest {
protected:
    PointerEventsTest() : canvas(MakeCanvas("Canvas")) {}
    Canvas& canvas;
    int below = 0, above = 0;
};

TEST_F(PointerEventsTest, TopmostOfOverlappingButtonsWins) {
    MakeButton("Below", canvas, {0, 0, 200, 200}, below);
    MakeButton("Above", canvas, {100, 100, 200, 200}, above);  // later sibling: drawn on top
    struct Case {
        Vec2 at;
        int below, above;
    };
    const Case cases[] = {
        {{150, 150}, 0, 1},  // the overlap
        {{50, 50}, 1, 0},   {{250, 250}, 0, 1},
        {{400, 400}, 0, 0}, {{100, 100}, 0, 1},  // on both borders
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tap at " << c.at.x << ", " << c.at.y);
        below = above = 0;
        events.Tap(c.at);
        EXPECT_EQ(below, c.below);
        EXPECT_EQ(above, c.above);
    }
}

TEST_F(PointerEventsTest, ChildGraphicOfAButtonClicksTheButton) {
    Button& button = MakeButton("Play", canvas, {100, 100, 200, 80}, above);
    Image& icon = MakeImage("Icon", button, {10, 10, 40, 40});
    events.Tap({130, 130});  // over the icon, which has no handler of its own
    EXPECT_EQ(above, 1);
    EXPECT_EQ(icon.object().transform().parent(), &button.transform());
}

TEST_F(PointerEventsTest, HigherSortOrderCanvasWinsWhateverTheCreationOrder) {
    Canvas& top = MakeCanvas("Popup", 5);
    Canvas& bottom = MakeCanvas("Hud", -1);
    MakeButton("OnPopup", top, {0, 0, 300, 300}, above);
    MakeButton("OnHud", bottom, {0, 0, 300, 300}, below);
    events.Tap({150, 150});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
}

TEST_F(PointerEventsTest, TopElementThatCannotCatchThePointerLetsItThrough) {
    struct Case {
        const char* what;
        std::function<void(Button&)> spoil;
        bool reachesBelow;
    };
    const Case cases[] = {
        {"inactive object", [](Button& b) { b.object().SetActive(false); }, true},
        {"image disabled", [](Button& b) { b.GetComponent<Image>()->SetEnabled(false); }, true},
        {"not a raycast target", [](Button& b) { b.GetComponent<Image>()->raycastTarget = false; },
         true},
        {"group not blocking",
         [](Button& b) { b.object().AddComponent<CanvasGroup>().blocksRaycasts = false; }, true},
        // Invisible, but still in place and answering touches.
        {"group alpha 0", [](Button& b) { b.object().AddComponent<CanvasGroup>().alpha = 0; },
         false},
        // Covers what is below, but does not react.
        {"not interactable", [](Button& b) { b.interactable = false; }, false},
        {"group not interactable",
         [](Button& b) { b.object().AddComponent<CanvasGroup>().interactable = false; }, false},
        {"button component disabled", [](Button& b) { b.SetEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas& own = MakeCanvas(std::string("Canvas ") + c.what);
        below = above = 0;
        MakeButton("Below", own, {0, 0, 100, 100}, below);
        Button& top = MakeButton("Above", own, {0, 0, 100, 100}, above);
        c.spoil(top);
        events.Tap({50, 50});
        bool alphaZero = std::string(c.what) == "group alpha 0";
        EXPECT_EQ(above, alphaZero ? 1 : 0);
        EXPECT_EQ(below, c.reachesBelow ? 1 : 0);
        own.object().SetActive(false);
    }
}

TEST_F(PointerEventsTest, GroupSettingsReachNestedButtons) {
    auto& panel = MakeRect("Panel", canvas, {0, 0, 400, 400});
    auto& group = panel.object().AddComponent<CanvasGroup>();
    auto& inner = MakeRect("Inner", panel, {0, 0, 400, 400});
    Button& deep = MakeButton("Deep", inner, {10, 10, 50, 50}, above);

    group.interactable = false;
    events.Tap({20, 20});
    EXPECT_EQ(above, 0);
    EXPECT_FALSE(deep.IsInteractable());

    inner.object().AddComponent<CanvasGroup>().ignoreParentGroups = true;
    events.Tap({20, 20});
    EXPECT_EQ(above, 1);
}

TEST_F(PointerEventsTest, ClickNeedsDownAndUpOnTheSameButton) {
    MakeButton("A", canvas, {0, 0, 100, 100}, below);
    MakeButton("B", canvas, {200, 0, 100, 100}, above);

    events.PointerDown({50, 50});
    events.PointerUp({250, 50});
    EXPECT_EQ(below + above, 0);

    // Sliding off and back before lifting still clicks.
    events.PointerDown({50, 50});
    events.PointerMove({250, 50});
    events.PointerMove({60, 60});
    events.PointerUp({60, 60});
    EXPECT_EQ(below, 1);

    // Two fingers keep their own presses.
    events.PointerDown({50, 50}, 1);
    events.PointerDown({250, 50}, 2);
    events.PointerUp({250, 50}, 2);
    events.PointerUp({50, 50}, 1);
    EXPECT_EQ(below, 2);
    EXPECT_EQ(above, 1);
}

TEST_F(PointerEventsTest, ButtonMadeNonInteractableWhileHeldDoesNotFire) {
    Button& b = MakeButton("A", canvas, {0, 0, 100, 100}, above);
    events.PointerDown({50, 50});
    EXPECT_EQ(b.state(), SelectionState::Pressed);
    b.interactable = false;
    events.PointerUp({50, 50});
    EXPECT_EQ(above, 0);
    b.interactable = true;
    events.Tap({50, 50});
    EXPECT_EQ(above, 1);
}

TEST_F(PointerEventsTest, SliderFollowsPressAndDragWithinItsRange) {
    auto& track = MakeRect("Track", canvas, {100, 100, 200, 20});
    auto& slider = track.object().AddComponent<Slider>();
    track.object().AddComponent<Image>();
    slider.minValue = 0;
    slider.maxValue = 100;
    float heard = -1;
    slider.onValueChanged.AddListener([&heard](float v) { heard = v; });

    events.PointerDown({150, 110});
    EXPECT_FLOAT_EQ(slider.value(), 25);
    EXPECT_FLOAT_EQ(heard, 25);
    events.PointerMove({1000, 110});  // dragged far past the end
    EXPECT_FLOAT_EQ(slider.value(), 100);
    events.PointerUp({1000, 110});
    events.PointerMove({100, 110});  // not held any more
    EXPECT_FLOAT_EQ(slider.value(), 100);

    slider.interactable = false;
    events.Tap({150, 110});
    EXPECT_FLOAT_EQ(slider.value(), 100);
}

class LinkTapTest : public PointerEventsTest {
protected:
    // 20-unit type: each character 10 units wide, lines 24 high, from the top-left of a
    // 400 × 100 box at (100, 300).
    LinkTapTest()
        : text(MakeRect("Policy", canvas, {100, 300, 400, 100}).object().AddComponent<LinkText>()) {
        text.fontSize = 20;
        text.text =
            R"(Read the <link="privacy">Privacy Policy</link> and <link="terms">Terms</link>.)";
        text.onLinkClick.AddListener([this](const std::string& name) { taps.push_back(name); });
    }
    // The centre of character `column` of line `line`.
    static Vec2 At(int column, int line = 0) {
        return {100 + column * 10.0f + 5, 400 - line * 24.0f - 12};
    }
    LinkText& text;
    std::vector<std::string> taps;
};

TEST_F(LinkTapTest, TapOnALinkReportsItsName) {
    events.Tap(At(9));   // "P" of Privacy
    events.Tap(At(22));  // "y" of Policy
    events.Tap(At(4));   // plain text
    events.Tap(At(28));  // "T" of Terms
    events.Tap(At(34));  // the full stop
    EXPECT_EQ(taps, (std::vector<std::string>{"privacy", "privacy", "terms"}));
}

TEST_F(LinkTapTest, WrappedLinkIsFoundOnItsNewLine) {
    // 25 characters a line: "Read the Privacy Policy " then "and Terms." on line 2.
    text.GetComponent<RectTransform>()->sizeDelta = {250, 100};
    events.Tap(At(4, 1));
    events.Tap(At(28));  // where "Terms" was on one line
    EXPECT_EQ(taps, (std::vector<std::string>{"terms"}));
    EXPECT_EQ(text.Layout().lineCount, 2);
}

TEST_F(LinkTapTest, SlidingFromOneLinkToAnotherReportsNothing) {
    events.PointerDown(At(10));
    events.PointerUp(At(29));
    EXPECT_TRUE(taps.empty());
}

}  // namespace
}  // namespace furrow::test
