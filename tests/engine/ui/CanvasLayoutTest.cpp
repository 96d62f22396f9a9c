// Canvas scaling, rect layout against anchors and pivots, Transforms moved from outside,
// and projection from the 3D view onto the canvas.

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiProjection.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace furrow::test {
namespace {

using CanvasLayoutTest = UiTest;

TEST_F(CanvasLayoutTest, ScaleWithScreenSizeFollowsTheMatchedSide) {
    struct Case {
        int width, height;
        float match;
        float factor;
    };
    const Case cases[] = {
        {800, 600, 0, 1},
        {1600, 1200, 0, 2},
        {1600, 600, 0, 2},
        {1600, 600, 1, 1},
        {400, 300, 1, 0.5f},
        {1600, 600, 0.5f, std::sqrt(2.0f)},  // log blend: halfway between 2× and 1×
    };
    Canvas& canvas = MakeCanvas("Canvas");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        Screen::SetSize(c.width, c.height);
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.factor, 1e-4f);
        EXPECT_NEAR(canvas.size().x, c.width / c.factor, 1e-2f);
        EXPECT_NEAR(canvas.size().y, c.height / c.factor, 1e-2f);
    }
}

// The player's UI scale: a canvas that names the area its layout needs grows only as far as
// that area still fits, and shrinks below the screen's own scaling when the screen is too
// small for it; one that names none takes a scale below 1 and never grows.
TEST_F(CanvasLayoutTest, TheUiScaleGrowsACanvasOnlyAsFarAsItsLayoutFits) {
    struct Case {
        float uiScale;
        Vec2 minimum;
        float factor;
    };
    // 1600 x 1200 against 800 x 600: the screen's own factor is 2.
    const Case cases[] = {
        {1, {}, 2},
        {0.75f, {}, 1.5f},
        {0.75f, {700, 500}, 1.5f},
        {2, {}, 2},                  // no area given: kept whole
        {2, {400, 300}, 4},          // room for the full scale
        {2, {640, 400}, 2.5f},       // the width runs out first
        {1.5f, {400, 400}, 3},       // the height would allow 3 and so does the scale
        {1, {900, 700}, 12.0f / 7},  // the screen is too small for the layout: it shrinks
        {0.5f, {400, 300}, 1},
    };
    Screen::SetSize(1600, 1200);
    Canvas& canvas = MakeCanvas("Canvas");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.uiScale << " within " << c.minimum.x << " x " << c.minimum.y);
        Canvas::uiScale = c.uiScale;
        canvas.minimumSize = c.minimum;
        EXPECT_NEAR(canvas.scaleFactor(), c.factor, 1e-4f);
        if (c.minimum.x > 0) {
            EXPECT_GE(canvas.size().x, c.minimum.x - 1e-2f) << "the layout's area fits";
            EXPECT_GE(canvas.size().y, c.minimum.y - 1e-2f);
        }
    }
    // A fixed-size advert above and below a centred layout: the area fits in what is left.
    Canvas::uiScale = 2;
    canvas.minimumSize = {400, 250};
    canvas.reservedPixels = {0, 200};
    EXPECT_NEAR(canvas.scaleFactor(), 4, 1e-4f);
    canvas.minimumSize = {400, 300};
    EXPECT_NEAR(canvas.scaleFactor(), 1000.0f / 300, 1e-4f);
    Canvas::uiScale = 1;
}

TEST_F(CanvasLayoutTest, RenderSystemScreenSizeIsTheOneTheCanvasUses) {
    auto& render = engine.AddSystem(std::make_unique<RenderSystem>(nullptr, Vec2{1600, 1200}));
    Canvas& canvas = MakeCanvas("Canvas");
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2);
    Screen::SetSize(400, 300);
    EXPECT_EQ(render.screenSize(), (Vec2{400, 300}));
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
}

TEST_F(CanvasLayoutTest, CornerAnchoredElementKeepsItsPlaceInCanvasUnitsAtTwoScreenSizes) {
    Canvas& canvas = MakeCanvas("Canvas");
    // A 100 × 50 badge 10 units in from the top-right corner.
    auto& badge = scene().CreateObject("Badge", &canvas.transform()).AddComponent<RectTransform>();
    badge.anchorMin = badge.anchorMax = badge.pivot = {1, 1};
    badge.anchoredPosition = {-10, -10};
    badge.sizeDelta = {100, 50};

    ExpectRectNear(badge.screenRect(), {690, 540, 100, 50});

    Screen::SetSize(1600, 1200);
    engine.Step(1 / 60.f);
    ExpectRectNear(badge.screenRect(), {1380, 1080, 200, 100});
    EXPECT_EQ(badge.anchoredPosition, (Vec2{-10, -10}));
    // World positions under a canvas are screen pixels: the pivot sits at the corner.
    EXPECT_TRUE(ApproxEqual(badge.transform().position(), {1580, 1180, 0}));
}

TEST_F(CanvasLayoutTest, AnchorsPivotAndSizeGiveTheScreenRect) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect expected;
    };
    // The parent covers (100, 100)–(500, 300).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}, {275, 190, 50, 20}},
        {"centred, pivot at its corner",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {50, 20},
         {300, 200, 50, 20}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {30, 30}, {110, 260, 30, 30}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {40, 10}, {455, 105, 40, 10}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {110, 110, 380, 180}},
        {"stretched, shifted", {0, 0}, {1, 1}, {0.5f, 0.5f}, {15, -5}, {0, 0}, {115, 95, 400, 200}},
        {"horizontal band",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 10},
         {100, 195, 400, 10}},
        {"right half", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {300, 100, 200, 200}},
        {"stretched, pivot off-centre",
         {0.25f, 0},
         {0.75f, 1},
         {1, 1},
         {0, 0},
         {-100, -100},
         {300, 200, 100, 100}},
    };
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& parent = MakeRect("Parent", canvas, {100, 100, 400, 200});
    auto& rt = scene().CreateObject("Child", &parent.transform()).AddComponent<RectTransform>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.anchoredPosition;
        rt.sizeDelta = c.sizeDelta;
        ExpectRectNear(rt.screenRect(), c.expected);
        EXPECT_NEAR(rt.rect().width, c.expected.width, 1e-3f);
        EXPECT_NEAR(rt.rect().height, c.expected.height, 1e-3f);
    }
}

TEST_F(CanvasLayoutTest, ParentScaleAndRotationApplyAroundThePivot) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& panel = MakeRect("Panel", canvas, {100, 100, 200, 100});
    panel.pivot = {0.5f, 0.5f};
    panel.anchoredPosition = {200, 150};  // centre stays at (200, 150)
    RectTransform& child = MakeRect("Child", panel, {0, 0, 50, 50});

    panel.transform().SetLocalScale({2, 2, 1});
    ExpectRectNear(panel.screenRect(), {0, 50, 400, 200});
    ExpectRectNear(child.screenRect(), {0, 50, 100, 100});

    panel.transform().SetLocalScale({1, 1, 1});
    panel.transform().SetLocalEulerAngles({0, 0, 90});
    // A quarter turn counter-clockwise about the centre: the lower-left corner of the
    // child goes to the lower-right of the turned panel.
    auto corners = child.GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 250, 1e-3f);
    EXPECT_NEAR(corners[0].y, 50, 1e-3f);
    ExpectRectNear(child.screenRect(), {200, 50, 50, 50});
    EXPECT_TRUE(child.ContainsScreenPoint({225, 75}));
    EXPECT_FALSE(child.ContainsScreenPoint({125, 125}));  // where it was before the turn
}

TEST_F(CanvasLayoutTest, TransformMovedFromOutsideBecomesTheAnchoredPosition) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& layer = MakeRect("Numbers", canvas, {0, 0, 800, 600});
    RectTransform& templ = MakeRect("Number", layer, {0, 0, 40, 20});
    templ.pivot = {0.5f, 0.5f};
    templ.object().SetActive(false);
    engine.Step(1 / 60.f);  // the layout puts the parents in place at the frame start

    // A clone placed at a screen point, as a floating number over a hit is.
    SceneObject& clone = Clone(templ.object(), Vec3{300, 200, 7}, Quat{}, &layer.transform());
    clone.SetActive(true);
    auto& rt = *clone.GetComponent<RectTransform>();
    ExpectRectNear(rt.screenRect(), {280, 190, 40, 20});
    EXPECT_EQ(rt.anchoredPosition, (Vec2{300, 200}));
    EXPECT_FLOAT_EQ(rt.transform().localPosition().z, 7);

    // From then on the fields rule again, and a direct move is taken over once more.
    rt.anchoredPosition = {100, 100};
    ExpectRectNear(rt.screenRect(), {80, 90, 40, 20});
    rt.transform().SetPosition({500, 400, 0});
    engine.Step(1 / 60.f);
    EXPECT_EQ(rt.anchoredPosition, (Vec2{500, 400}));
}

TEST_F(CanvasLayoutTest, StretchedElementFollowsAScreenResize) {
    Canvas& canvas = MakeCanvas("Canvas");
    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    auto& bar = scene().CreateObject("Bar", &canvas.transform()).AddComponent<RectTransform>();
    bar.anchorMin = {0, 1};
    bar.anchorMax = {1, 1};
    bar.pivot = {0.5f, 1};
    bar.sizeDelta = {-20, 40};
    ExpectRectNear(bar.screenRect(), {10, 560, 780, 40});

    Screen::SetSize(1024, 768);
    engine.Step(1 / 60.f);
    // Layout at frame start has moved the Transform already, before anyone asks for a rect.
    EXPECT_TRUE(ApproxEqual(bar.transform().position(), {512, 768, 0}));
    ExpectRectNear(bar.screenRect(), {10, 728, 1004, 40});
}

TEST_F(CanvasLayoutTest, WorldPointInFrontOfTheCameraLandsOnTheCanvas) {
    Screen::SetSize(1600, 1200);  // canvas scale 2
    Canvas& canvas = MakeCanvas("Canvas");
    auto& camera = scene().CreateObject("Camera").AddComponent<Camera>();
    camera.fieldOfView = 60;
    camera.transform().SetPosition({0, 2, -10});

    // Straight ahead: the middle of the screen.
    auto centre = UiProjection::WorldToCanvasPoint(camera, {0, 2, 10}, canvas);
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->x, 400, 1e-2f);
    EXPECT_NEAR(centre->y, 300, 1e-2f);

    // 20 m ahead, half-way to the right edge of the view and a quarter up to the top.
    float halfHeight = 20 * std::tan(30 * kDeg2Rad);
    float halfWidth = halfHeight * (1600.0f / 1200.0f);
    Vec3 point{halfWidth * 0.5f, 2 + halfHeight * 0.25f, 10};
    Vec3 screen = UiProjection::WorldToScreenPoint(camera, point);
    EXPECT_NEAR(screen.x, 1200, 0.05f);
    EXPECT_NEAR(screen.y, 750, 0.05f);
    EXPECT_NEAR(screen.z, 20, 1e-3f);
    auto onCanvas = UiProjection::WorldToCanvasPoint(camera, point, canvas);
    ASSERT_TRUE(onCanvas.has_value());
    EXPECT_NEAR(onCanvas->x, 600, 0.05f);
    EXPECT_NEAR(onCanvas->y, 375, 0.05f);

    EXPECT_FALSE(UiProjection::WorldToCanvasPoint(camera, {0, 2, -20}, canvas).has_value());
}

}  // namespace
}  // namespace furrow::test
