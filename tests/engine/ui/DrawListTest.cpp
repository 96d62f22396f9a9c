// What the renderer is handed: order, final rects, colours with group alpha, tints,
// sprite placement and fills.

#include <algorithm>

#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace furrow::test {
namespace {

// Builds small canvases and checks the list that UiTree::CollectDrawItems makes from them. A test
// sets fields on images, texts, groups or buttons, collects the items again and compares their
// order, colour or geometry with worked values. The items are a snapshot: a later change to the
// scene shows up in the next collection, not in a list already held. Graphics are told apart by
// object name, so names within a test have to differ.
class DrawListTest : public UiTest {
protected:
    // The position of a name is its place in the drawing order, back to front, and a missing name
    // means that the graphic is not drawn.
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const UiDrawItem& i : UiTree::CollectDrawItems()) {
            out.push_back(i.graphic->name());
        }
        return out;
    }
    // Returns a pointer into the caller's vector, or null if no item has the name. The vector must
    // outlive the pointer and must not be reassigned while it is in use, so do not pass a
    // temporary and keep the result.
    const UiDrawItem* Find(const std::vector<UiDrawItem>& items, const std::string& name) {
        auto it = std::find_if(items.begin(), items.end(),
                               [&](const UiDrawItem& i) { return i.graphic->name() == name; });
        return it == items.end() ? nullptr : &*it;
    }
};

TEST_F(DrawListTest, BackToFrontByCanvasOrderThenHierarchy) {
    // The popup is created first yet expected last, so the sort order must decide between
    // canvases, not the order of creation.
    Canvas& popup = MakeCanvas("Popup", 2);
    Canvas& hud = MakeCanvas("Hud", 0);
    Image& panel = MakeImage("Panel", hud, {0, 0, 400, 300});
    MakeImage("PanelIcon", panel, {10, 10, 20, 20});
    MakeImage("Later", hud, {0, 0, 10, 10});
    MakeImage("Hidden", hud, {0, 0, 10, 10}).object().SetActive(false);
    MakeImage("Off", hud, {0, 0, 10, 10}).SetEnabled(false);
    MakeImage("Dialog", popup, {0, 0, 100, 100});
    auto& label = MakeRect("Label", hud, {0, 0, 50, 20}).object().AddComponent<Text>();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Panel", "PanelIcon", "Later", "Dialog"}));

    label.text = "Score";  // an empty text draws nothing
    // With -1 against the Hud's 0 the popup moves to the back. Label, now with text, comes last as
    // the youngest child of the Hud.
    popup.sortOrder = -1;
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"Dialog", "Panel", "PanelIcon", "Later", "Label"}));
}

TEST_F(DrawListTest, NestedGroupAlphasMultiplyIntoTheColour) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& outer = MakeRect("Outer", canvas, {0, 0, 800, 600});
    outer.object().AddComponent<CanvasGroup>().alpha = 0.5f;
    auto& inner = MakeRect("Inner", outer, {0, 0, 800, 600});
    auto& innerGroup = inner.object().AddComponent<CanvasGroup>();
    innerGroup.alpha = 0.5f;
    Image& img = MakeImage("Flash", inner, {0, 0, 800, 600});
    img.color = {1, 0, 0, 0.8f};
    MakeImage("Plain", outer, {0, 0, 10, 10});

    auto items = UiTree::CollectDrawItems();
    ASSERT_NE(Find(items, "Flash"), nullptr);
    // Both groups count: 0.5 * 0.5 = 0.25, and 0.8 * 0.25 = 0.2. Plain sits under the outer group
    // alone and gets 0.5.
    EXPECT_FLOAT_EQ(Find(items, "Flash")->color.w, 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(Find(items, "Flash")->color.x, 1);
    EXPECT_FLOAT_EQ(Find(items, "Plain")->color.w, 0.5f);
    EXPECT_FLOAT_EQ(img.color.w, 0.8f);  // the image keeps its own colour

    // The inner group now cuts off the outer one but still applies its own alpha, giving 0.8 * 0.5
    // = 0.4.
    innerGroup.ignoreParentGroups = true;
    items = UiTree::CollectDrawItems();
    EXPECT_FLOAT_EQ(Find(items, "Flash")->color.w, 0.8f * 0.5f);

    // The whole HUD faded out draws nothing, and comes back unchanged.
    outer.GetComponent<CanvasGroup>()->alpha = 0;
    // Flash survives because its group still ignores the outer one. Once the flag is cleared
    // below, the outer 0 reaches it too and the list is empty.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Flash"}));
    innerGroup.ignoreParentGroups = false;
    EXPECT_TRUE(Names().empty());
    outer.GetComponent<CanvasGroup>()->alpha = 1;
    EXPECT_EQ(Names(), (std::vector<std::string>{"Flash", "Plain"}));
}

TEST_F(DrawListTest, ItemsCarryScreenGeometryAtTheCanvasScale) {
    Screen::SetSize(1600, 1200);
    Canvas& canvas = MakeCanvas("Canvas");
    // At scale 2 the 40 × 20 icon at (100, 50) becomes 80 × 40 px at (200, 100).
    Image& img = MakeImage("Icon", canvas, {100, 50, 40, 20});
    img.transform().SetLocalEulerAngles({0, 0, 90});
    auto& label = MakeRect("Label", canvas, {0, 0, 200, 40}).object().AddComponent<Text>();
    label.text = "Hi";
    label.fontSize = 18;

    auto items = UiTree::CollectDrawItems();
    const UiDrawItem* icon = Find(items, "Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->kind, UiDrawKind::Image);
    EXPECT_EQ(icon->image, &img);
    // Pivot at (200, 100) px, turned a quarter: 80 × 40 px become 40 wide, 80 tall.
    ExpectRectNear(icon->screenRect, {160, 100, 40, 80});
    EXPECT_NEAR(icon->corners[0].x, 200, 1e-3f);
    EXPECT_NEAR(icon->corners[0].y, 100, 1e-3f);
    // The matrix takes points in the element's own units, before the canvas scale. (40, 20) is the
    // corner opposite the pivot: scaled to (80, 40), turned to (-40, 80) and moved by the pivot,
    // it lands on (160, 180).
    Vec3 far = icon->localToScreen.TransformPoint({40, 20, 0});
    EXPECT_NEAR(far.x, icon->corners[2].x, 1e-3f);
    EXPECT_NEAR(far.y, icon->corners[2].y, 1e-3f);
    EXPECT_FLOAT_EQ(icon->pixelScale, 2);

    const UiDrawItem* text = Find(items, "Label");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->kind, UiDrawKind::Text);
    EXPECT_FLOAT_EQ(text->fontSizePixels, 36);
}

TEST_F(DrawListTest, PressedAndDisabledButtonsShowTheirTint) {
    Canvas& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button& b = MakeButton("Buy", canvas, {0, 0, 100, 40}, clicks);
    b.colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    b.colors.disabledColor = {1, 1, 1, 0.4f};
    // The button's image is the one graphic in the scene, so it is item 0. Collecting on each call
    // lets the same lambda see every change of state.
    auto colour = [&] { return UiTree::CollectDrawItems().at(0).color; };

    EXPECT_EQ(colour(), (Vec4{1, 1, 1, 1}));
    events.PointerDown({50, 20});
    EXPECT_EQ(colour(), (Vec4{0.5f, 0.5f, 0.5f, 1}));
    events.PointerUp({50, 20});
    EXPECT_EQ(colour(), (Vec4{1, 1, 1, 1}));

    b.interactable = false;
    // Press and release above show their tint at once; this change is given a frame before the
    // colour is read.
    engine.Step(1 / 60.f);
    EXPECT_FLOAT_EQ(colour().w, 0.4f);
}

TEST_F(DrawListTest, SpritePlacementAndBarFills) {
    Canvas& canvas = MakeCanvas("Canvas");
    Image& img = MakeImage("Bar", canvas, {0, 0, 100, 100});
    // The texture is 2:1, so keeping its shape in the 100 × 100 box gives 100 × 50, centred at y =
    // (100 - 50) / 2 = 25.
    img.sprite = Sprite::Create("bar", std::make_shared<Texture>("bar", 64, 32));
    struct Case {
        const char* what;
        bool preserveAspect;
        ImageType type;
        FillMethod method;
        int origin;
        float amount;
        // The draw rect is where the whole sprite goes, and the fill rect is the part of it left
        // visible. They differ for a partly filled image: a quarter from the right starts at x =
        // 100 - 25 = 75.
        Rect draw, fill;
    };
    const Case cases[] = {
        {"stretched",
         false,
         ImageType::Simple,
         FillMethod::Horizontal,
         0,
         0.25f,
         {0, 0, 100, 100},
         {0, 0, 100, 100}},
        {"kept 2:1, centred",
         true,
         ImageType::Simple,
         FillMethod::Horizontal,
         0,
         1,
         {0, 25, 100, 50},
         {0, 25, 100, 50}},
        {"quarter from the left",
         false,
         ImageType::Filled,
         FillMethod::Horizontal,
         0,
         0.25f,
         {0, 0, 100, 100},
         {0, 0, 25, 100}},
        {"quarter from the right",
         false,
         ImageType::Filled,
         FillMethod::Horizontal,
         1,
         0.25f,
         {0, 0, 100, 100},
         {75, 0, 25, 100}},
        {"up from the bottom",
         true,
         ImageType::Filled,
         FillMethod::Vertical,
         0,
         0.5f,
         {0, 25, 100, 50},
         {0, 25, 100, 25}},
        {"over-filled",
         false,
         ImageType::Filled,
         FillMethod::Horizontal,
         0,
         3,
         {0, 0, 100, 100},
         {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One image serves all the cases, so each field is set every time, or a value from the
        // case before would leak in.
        img.preserveAspect = c.preserveAspect;
        img.type = c.type;
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.SetFillAmount(c.amount);
        auto items = UiTree::CollectDrawItems();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].sprite, img.sprite.get());
        ExpectRectNear(items[0].drawRect, c.draw);
        ExpectRectNear(items[0].fillRect, c.fill);
    }
    // This relies on the over-filled case being the last one: its 3 has been clamped to 1.
    EXPECT_FLOAT_EQ(img.fillAmount(), 1);
    EXPECT_EQ(img.sprite->uvRect(), (Rect{0, 0, 1, 1}));
}

}  // namespace
}  // namespace furrow::test
