// The UI does its per-frame work only when something changed: the layout at the start of a
// frame is skipped while nothing it reads moved, and a resting pointer is hit-tested again
// only after such a change. Each change below must still be laid out by the next frame.

#include <functional>

#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace furrow::test {
namespace {

constexpr float kFrame = 1 / 60.f;

// A canvas with a 400 × 200 panel at (100, 100) and, inside it, a 50 × 50 badge hung from
// the panel's top-right corner and a 100 × 40 button at the panel's lower-left.
class FrameWorkTest : public UiTest {
protected:
    FrameWorkTest() {
        canvas = &MakeCanvas("Canvas");
        panel = &MakeRect("Panel", *canvas, {100, 100, 400, 200});
        badge = &MakeRect("Badge", *panel, {0, 0, 50, 50});
        badge->anchorMin = badge->anchorMax = badge->pivot = {1, 1};
        badge->anchoredPosition = {0, 0};
        button = &MakeButton("Button", *panel, {10, 10, 100, 40}, clicks);
        engine.Step(kFrame);
    }

    // Where the last layout put the badge's pivot (its top-right corner), read from its
    // Transform alone: screenRect() would lay the element out itself.
    Vec2 BadgeCorner() const {
        const Vec3 p = badge->transform().position();
        return {p.x, p.y};
    }

    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* badge = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(FrameWorkTest, AFrameInWhichNothingChangedLaysNothingOut) {
    engine.Step(kFrame);
    const auto revision = UiTree::layoutRevision();
    EXPECT_FALSE(UiTree::LayoutChanged());
    engine.RunFrames(5);
    EXPECT_EQ(UiTree::layoutRevision(), revision);
    // Text and colour are drawn, not laid out.
    button->object().AddComponent<Text>();
    engine.Step(kFrame);
    const auto withText = UiTree::layoutRevision();
    button->GetComponent<Text>()->text = "Go";
    button->GetComponent<Image>()->color = {1, 0, 0, 1};
    engine.RunFrames(3);
    EXPECT_EQ(UiTree::layoutRevision(), withText);
    EXPECT_TRUE(ApproxEqual(badge->transform().position(), {500, 300, 0}));
}

TEST_F(FrameWorkTest, EveryKindOfChangeIsLaidOutByTheNextFrame) {
    struct Case {
        const char* what;
        std::function<void()> change;
        Vec2 corner;  // the badge's top-right corner after the next frame
    };
    const Case cases[] = {
        {"its own position",
         [this] {
             badge->anchoredPosition = {-5, -7};
         },
         {495, 293}},
        {"its pivot",
         [this] {
             badge->pivot = {0, 0};
         },
         {500, 300}},
        {"its anchors",
         [this] {
             badge->anchorMin = badge->anchorMax = {0, 1};
         },
         {100, 300}},
        {"the parent's size",
         [this] {
             panel->sizeDelta = {300, 100};
         },
         {400, 200}},
        {"the parent's anchors",
         [this] {
             panel->anchorMax = {1, 1};  // stretches: 400 + 800 wide, 200 + 600 high
         },
         {1300, 900}},
        {"the parent moved from outside",
         [this] {
             panel->transform().SetLocalPosition({-300, -250, 0});
         },
         {500, 250}},
        {"the screen size", [] { Screen::SetSize(1600, 1200); }, {1000, 600}},
        {"the canvas's reference",
         [this] {
             canvas->referenceResolution = {400, 300};
         },
         {1000, 600}},
        {"a new parent",
         [this] {
             RectTransform& other = MakeRect("Other", *canvas, {0, 0, 200, 100});
             badge->transform().SetParent(&other.transform(), false);
         },
         {200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the fixture's layout, laid out and settled.
        Screen::SetSize(800, 600);
        canvas->referenceResolution = {800, 600};
        panel->anchorMin = panel->anchorMax = panel->pivot = {0, 0};
        panel->anchoredPosition = {100, 100};
        panel->sizeDelta = {400, 200};
        badge->transform().SetParent(&panel->transform(), false);
        badge->anchorMin = badge->anchorMax = badge->pivot = {1, 1};
        badge->anchoredPosition = {0, 0};
        engine.RunFrames(2);
        ASSERT_FALSE(UiTree::LayoutChanged());
        ASSERT_TRUE(ApproxEqual(badge->transform().position(), {500, 300, 0}));

        c.change();
        EXPECT_TRUE(UiTree::LayoutChanged());
        engine.Step(kFrame);
        EXPECT_NEAR(BadgeCorner().x, c.corner.x, 1e-3f);
        EXPECT_NEAR(BadgeCorner().y, c.corner.y, 1e-3f);
        EXPECT_FALSE(UiTree::LayoutChanged());
    }
}

TEST_F(FrameWorkTest, AnElementShownOrAddedIsLaidOutByTheNextFrame) {
    // Made while hidden: never laid out, so its Transform still sits at the origin.
    SceneObject& hidden = scene().CreateObject("Hidden", &panel->transform());
    hidden.SetActive(false);
    auto& late = hidden.AddComponent<RectTransform>();
    late.anchorMin = late.anchorMax = late.pivot = {0, 0};
    late.anchoredPosition = {20, 30};
    engine.RunFrames(2);
    EXPECT_TRUE(ApproxEqual(late.transform().localPosition(), {0, 0, 0}));

    hidden.SetActive(true);
    engine.Step(kFrame);
    EXPECT_TRUE(ApproxEqual(late.transform().position(), {120, 130, 0}));

    // Added to a laid-out tree between frames.
    RectTransform& added = MakeRect("Added", *panel, {40, 50, 10, 10});
    engine.Step(kFrame);
    EXPECT_TRUE(ApproxEqual(added.transform().position(), {140, 150, 0}));
}

// The mouse rests on the button the whole time; what lies under it changes.
TEST_F(FrameWorkTest, ARestingPointerFollowsWhatChangesUnderIt) {
    const Vec2 onButton{150, 130};
    events.RefreshHover(onButton);
    EXPECT_EQ(UiEventSystem::hovered(), button);

    struct Case {
        const char* what;
        std::function<void()> change;
        bool hovered;  // whether the button is hovered after the next frame
    };
    const Case cases[] = {
        {"it stops catching the pointer",
         [this] { button->GetComponent<Image>()->raycastTarget = false; }, false},
        {"it catches it again", [this] { button->GetComponent<Image>()->raycastTarget = true; },
         true},
        {"a group lets the pointer through",
         [this] { panel->object().AddComponent<CanvasGroup>().blocksRaycasts = false; }, false},
        {"the group blocks it again",
         [this] { panel->GetComponent<CanvasGroup>()->blocksRaycasts = true; }, true},
        {"it moves away",
         [this] {
             button->GetComponent<RectTransform>()->anchoredPosition = {200, 10};
         },
         false},
        {"it moves back",
         [this] {
             button->GetComponent<RectTransform>()->anchoredPosition = {10, 10};
         },
         true},
        {"it is hidden", [this] { button->object().SetActive(false); }, false},
        {"it is shown", [this] { button->object().SetActive(true); }, true},
        {"it is disabled", [this] { button->SetEnabled(false); }, false},
        {"it is enabled", [this] { button->SetEnabled(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        engine.Step(kFrame);
        events.RefreshHover(onButton);
        EXPECT_EQ(UiEventSystem::hovered() == button, c.hovered);
    }

    // A hover cleared by someone else is looked up again at the same point.
    events.ClearHover();
    events.RefreshHover(onButton);
    EXPECT_EQ(UiEventSystem::hovered(), button);

    // A button laid over it while the mouse rests takes the hover.
    int coverClicks = 0;
    Button& cover = MakeButton("Cover", *panel, {0, 0, 200, 100}, coverClicks);
    engine.Step(kFrame);
    events.RefreshHover(onButton);
    EXPECT_EQ(UiEventSystem::hovered(), &cover);
    // And when it goes, the one below has the hover again.
    Destroy(cover.object());
    engine.Step(kFrame);
    engine.Step(kFrame);
    events.RefreshHover(onButton);
    EXPECT_EQ(UiEventSystem::hovered(), button);
}

TEST_F(FrameWorkTest, APointerThatMovesIsHitTestedWhereItIs) {
    events.RefreshHover({150, 130});
    EXPECT_EQ(UiEventSystem::hovered(), button);
    events.RefreshHover({400, 250});
    EXPECT_EQ(UiEventSystem::hovered(), nullptr);
    events.RefreshHover({111, 111});
    EXPECT_EQ(UiEventSystem::hovered(), button);
}

// A clone carries its classes' kinds: it is drawn as an image or a text, and it is hit.
TEST_F(FrameWorkTest, AClonedElementIsDrawnAndHitLikeItsOriginal) {
    Text& label = MakeRect("Label", *panel, {200, 10, 100, 40}).object().AddComponent<Text>();
    label.text = "Sow";
    SceneObject& copy = Clone(panel->object(), &canvas->transform());
    copy.GetComponent<RectTransform>()->anchoredPosition = {100, 350};
    engine.Step(kFrame);

    int images = 0, texts = 0;
    for (const UiDrawItem& item : UiTree::CollectDrawItems()) {
        images += item.kind == UiDrawKind::Image ? 1 : 0;
        texts += item.kind == UiDrawKind::Text ? 1 : 0;
        if (item.kind == UiDrawKind::Text) {
            EXPECT_EQ(item.text->text, "Sow");
        }
    }
    EXPECT_EQ(images, 2);
    EXPECT_EQ(texts, 2);
    events.RefreshHover({150, 380});
    ASSERT_NE(UiEventSystem::hovered(), nullptr);
    EXPECT_EQ(&UiEventSystem::hovered()->object(), &copy.transform().Find("Button")->object());
}

}  // namespace
}  // namespace furrow::test
