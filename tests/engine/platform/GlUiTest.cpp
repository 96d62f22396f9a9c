// The UI drawn over the frame from the draw list: text through the glyph atlas, colours
// with group alpha, fills, sprites, nine slices and clipping masks.

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/engine/platform/GlTestSupport.h"

namespace furrow::test {
namespace {

// Builds small UI trees in pixel units and reads them back from the screenshot. A parent is passed
// as a plain Component, so a canvas, a mask or a group can each hold children. Positions count
// from the lower-left corner, as in the screenshot, so a rect used for placing can be used
// unchanged for probing.
class GlUiTest : public GlTest {
protected:
    // One canvas unit is one pixel at the test's screen size.
    Canvas& MakeCanvas() {
        Canvas& c = CreateObject("Canvas").AddComponent<Canvas>();
        c.referenceResolution = {kWidth, kHeight};
        return c;
    }
    // Placed by its rect relative to the parent's lower-left corner.
    RectTransform& MakeRect(const std::string& name, Component& parent, Rect placement) {
        SceneObject& o = CreateObject(name, &parent.transform());
        auto& rt = o.AddComponent<RectTransform>();
        // With anchors and pivot all at the lower-left corner, the anchored position is the rect's
        // own corner and the size delta its full size. A rect at (60, 40) in a parent at (100, 60)
        // starts at (160, 100) on screen.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = placement.min();
        rt.sizeDelta = placement.size();
        return rt;
    }
    Image& MakeImage(const std::string& name, Component& parent, Rect placement, Vec4 colour) {
        Image& img = MakeRect(name, parent, placement).object().AddComponent<Image>();
        img.color = colour;
        return img;
    }
    Text& MakeText(const std::string& name, Component& parent, Rect placement,
                   const std::string& text, Vec4 colour, float size = 24) {
        Text& t = MakeRect(name, parent, placement).object().AddComponent<Text>();
        t.text = text;
        t.color = colour;
        t.fontSize = size;
        // Without wrapping the text stays on one line, so its width can be compared with the
        // columns its ink covers.
        t.wrap = false;
        return t;
    }
    // A point given in fractions of the rect: (0.25, 0.5) of a 200 × 120 rect at (60, 60) is (110,
    // 120).
    static Vec2 At(Rect r, float fx, float fy) { return {r.x + r.width * fx, r.y + r.height * fy}; }

    // Columns of `r` holding pixels near `colour`: count and the outermost ones.
    struct Ink {
        int pixels = 0;
        // The start values lie beyond any column, so the first matching pixel sets both. With no
        // match minX stays huge and maxX stays -1; check the pixel count before trusting either.
        int minX = 1 << 20, maxX = -1;
    };
    // The tolerance lets in the softer pixels at glyph edges as well as full ink. Unlike
    // MeanColour, this does not clip the rect to the image, so callers keep it on screen.
    static Ink InkIn(const Texture& shot, Rect r, Rgb colour, float tolerance = 0.35f) {
        Ink ink;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                Vec4 p = shot.GetPixel(x, y);
                if (ColourDistance({p.x, p.y, p.z}, colour) < tolerance) {
                    ++ink.pixels;
                    ink.minX = std::min(ink.minX, x);
                    ink.maxX = std::max(ink.maxX, x);
                }
            }
        }
        return ink;
    }
};

// The dark sky is far from the yellow, so a pixel counted as ink belongs to the text.
TEST_F(GlUiTest, TextLeavesTextColouredPixelsInItsRectOnly) {
    MakeCamera({0, 2, -5}, {0, 2, 0}, {0.05f, 0.05f, 0.1f, 1});
    Canvas& canvas = MakeCanvas();
    Rect where{20, 100, 280, 40};
    Text& label = MakeText("Coins", canvas, where, "Harvest 0250", {1, 0.85f, 0.1f, 1});
    Texture shot = Frame();

    Rgb yellow{1, 0.85f, 0.1f};
    Ink inside = InkIn(shot, where, yellow);
    // The strips below and above the rect keep two pixels away from it, rows 0 to 97 and from 142
    // up, so soft edges at its border are not counted as leaks.
    EXPECT_GT(inside.pixels, 150);
    // Everything around the rect stays free of it.
    EXPECT_EQ(InkIn(shot, {0, 0, kWidth, where.y - 2}, yellow).pixels, 0);
    EXPECT_EQ(InkIn(shot, {0, where.yMax() + 2, kWidth, kHeight - where.yMax() - 2}, yellow).pixels,
              0);
    // The ink spans the laid-out line and no further: layout and drawing measure alike.
    float extent = label.Layout().extent.x;
    // Glyphs have some blank space at their sides and faint edge pixels are not counted, so the
    // ink may be up to 15% narrower than the layout. The next two bounds allow a pixel or two of
    // soft edge past it.
    EXPECT_GT(static_cast<float>(inside.maxX - inside.minX), extent * 0.85f);
    EXPECT_LE(static_cast<float>(inside.maxX), where.x + extent + 2);
    EXPECT_GE(static_cast<float>(inside.minX), where.x - 1);
}

TEST_F(GlUiTest, RichTextColoursAndBoldReachThePixels) {
    MakeCamera({0, 2, -5}, {0, 2, 0}, {0.05f, 0.05f, 0.1f, 1});
    Canvas& canvas = MakeCanvas();
    // Three rows 60 units apart and 40 high, so no row's ink falls into another's count.
    Rect plain{10, 180, 300, 40}, bold{10, 120, 300, 40}, tinted{10, 60, 300, 40};
    MakeText("Plain", canvas, plain, "Plough", {1, 1, 1, 1});
    MakeText("Bold", canvas, bold, "<b>Plough</b>", {1, 1, 1, 1});
    MakeText("Tinted", canvas, tinted, "Go <color=#00FF00>now</color>", {1, 1, 1, 1});
    Texture shot = Frame();

    Ink p = InkIn(shot, plain, {1, 1, 1});
    Ink b = InkIn(shot, bold, {1, 1, 1});
    // The same word at the same size in both rows, so extra ink and extra width can come from the
    // bold tag alone.
    EXPECT_GT(b.pixels, p.pixels * 1.15f) << "bold strokes are heavier";
    EXPECT_GT(b.maxX - b.minX, p.maxX - p.minX);
    Ink white = InkIn(shot, tinted, {1, 1, 1});
    // White and green are about 1.41 apart, four times the tolerance, so no pixel is counted for
    // both words.
    Ink green = InkIn(shot, tinted, {0, 1, 0});
    EXPECT_GT(white.pixels, 30);
    EXPECT_GT(green.pixels, 30);
    // This would also hold with no green ink at all, when minX keeps its huge start value. The
    // pixel counts above rule that out.
    EXPECT_LT(white.maxX, green.minX) << "\"Go\" is white, \"now\" after it green";
}

TEST_F(GlUiTest, ImageColourIsScaledByTheGroupsAlpha) {
    MakeCamera({0, 2, -5}, {0, 2, 0}, {0.1f, 0.2f, 0.8f, 1});
    Canvas& canvas = MakeCanvas();
    Rect where{100, 80, 120, 80};
    auto& group =
        MakeRect("Panel", canvas, {0, 0, kWidth, kHeight}).object().AddComponent<CanvasGroup>();
    // The image hangs under the object with the group, which is how the group's alpha comes to
    // apply to it.
    Image& flash = MakeImage("Flash", group, where, {1, 0, 0, 1});
    Vec2 centre = At(where, 0.5f, 0.5f);

    group.alpha = 0;  // nothing drawn: the scene shows through
    // A group alpha of 0 gives the bare scene at the very spot measured later, so the expected
    // blends start from the real background, not from an assumed sky colour.
    Rgb scene = MeanAround(Frame(), centre, 3);
    struct Case {
        float imageAlpha, groupAlpha;
    } cases[] = {{1, 1}, {1, 0.5f}, {0.5f, 0.5f}, {0.8f, 0.25f}};
    for (const Case& c : cases) {
        flash.color = {1, 0, 0, c.imageAlpha};
        group.alpha = c.groupAlpha;
        Rgb got = MeanAround(Frame(), centre, 3);
        // The two alphas multiply: 0.8 × 0.25 = 0.2. Over a scene of (0.1, 0.2, 0.8) pure red then
        // gives (0.28, 0.16, 0.64), the values the next line works out.
        float a = c.imageAlpha * c.groupAlpha;
        Rgb want{scene.r + (1 - scene.r) * a, scene.g * (1 - a), scene.b * (1 - a)};
        EXPECT_LT(ColourDistance(got, want), 0.03f)
            << "image alpha " << c.imageAlpha << ", group alpha " << c.groupAlpha;
    }
}

TEST_F(GlUiTest, FilledImagesShowOnlyTheirFilledPart) {
    // No camera: the UI is drawn over black.
    Canvas& canvas = MakeCanvas();
    Rect where{60, 60, 200, 120};
    Image& bar = MakeImage("Bar", canvas, where, {1, 1, 1, 1});
    bar.type = ImageType::Filled;
    // One point that must be filled and one that must be empty for each setting. Origin 0 is left
    // or bottom and 1 the opposite side for the straight fills. The full circle starts at the
    // bottom for 0 and at the top for 2: a quarter clockwise from the bottom covers the lower
    // left, and three quarters clockwise from the top leave the upper left empty. A quarter from
    // the left of 200 units ends at x = 110, between the probes at 80 and 140.
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vec2 filled, empty;  // fractions of the rect
    } cases[] = {
        {FillMethod::Horizontal, 0, true, 0.25f, {0.1f, 0.5f}, {0.4f, 0.5f}},
        {FillMethod::Horizontal, 1, true, 0.25f, {0.9f, 0.5f}, {0.6f, 0.5f}},
        {FillMethod::Vertical, 0, true, 0.5f, {0.5f, 0.25f}, {0.5f, 0.75f}},
        {FillMethod::Vertical, 1, true, 0.5f, {0.5f, 0.75f}, {0.5f, 0.25f}},
        {FillMethod::Radial360, 0, true, 0.25f, {0.2f, 0.3f}, {0.8f, 0.3f}},
        {FillMethod::Radial360, 0, false, 0.25f, {0.8f, 0.3f}, {0.2f, 0.3f}},
        {FillMethod::Radial360, 2, true, 0.75f, {0.2f, 0.2f}, {0.2f, 0.8f}},
        {FillMethod::Radial180, 0, true, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        {FillMethod::Radial90, 0, true, 0.5f, {0.1f, 0.9f}, {0.9f, 0.1f}},
        {FillMethod::Horizontal, 0, true, 0.0f, {0.5f, 0.5f}, {0.01f, 0.5f}},
    };
    // The same image is changed for each case, so a fill setting that did not reach the next frame
    // would show the previous case's shape.
    for (const Case& c : cases) {
        bar.fillMethod = c.method;
        bar.fillOrigin = c.origin;
        bar.fillClockwise = c.clockwise;
        bar.SetFillAmount(c.amount);
        Texture shot = Frame();
        std::string label = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                            std::to_string(c.origin) + " amount " + std::to_string(c.amount);
        // At amount 0 no part is filled, so just the empty point is checked, two units from the
        // left edge where a sliver would show first.
        if (c.amount > 0) {
            EXPECT_GT(MeanAround(shot, At(where, c.filled.x, c.filled.y), 1).luminance(), 0.9f)
                << label;
        }
        EXPECT_LT(MeanAround(shot, At(where, c.empty.x, c.empty.y), 1).luminance(), 0.1f) << label;
    }
}

// All the probes come from one frame, with three images that do not overlap: a whole texture, a
// region of it, and a bordered sprite. No camera is made, and the white tint leaves texture
// colours unchanged.
TEST_F(GlUiTest, SpritesSampleTheirRegionAndNineSlicesKeepTheirCorners) {
    Canvas& canvas = MakeCanvas();
    // Left half red, right half blue.
    auto pair = std::make_shared<Texture>("Pair", 16, 8);
    pair->Generate([](int x, int) {
        return x < 8 ? Vec4{0.9f, 0.08f, 0.08f, 1} : Vec4{0.08f, 0.08f, 0.9f, 1};
    });
    Rect whole{20, 20, 120, 60}, right{180, 20, 120, 60}, sliced{40, 110, 240, 110};
    Image& a = MakeImage("Whole", canvas, whole, {1, 1, 1, 1});
    a.sprite = Sprite::Create("Pair", pair);
    Image& b = MakeImage("RightHalf", canvas, right, {1, 1, 1, 1});
    // The region starts at texel 8, so it is blue throughout. Its probe at a tenth of the width
    // would find red if the whole texture were stretched over the image.
    b.sprite = Sprite::Create("Blue", pair, {8, 0, 8, 8});

    // A 3 × 3 frame: red corners, green edges, a blue middle.
    std::vector<uint8_t> px;
    // The pattern is the same mirrored either way, so the order in which rows are stored does not
    // affect this check.
    const uint8_t cell[9][3] = {{255, 0, 0}, {0, 255, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255},
                                {0, 255, 0}, {255, 0, 0}, {0, 255, 0}, {255, 0, 0}};
    for (const auto& c : cell) {
        px.insert(px.end(), {c[0], c[1], c[2], 255});
    }
    auto frame = std::make_shared<Texture>(Texture::FromPixels("Frame", 3, 3, px));
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "Frame";
    sprite->texture = frame;
    sprite->rect = {0, 0, 3, 3};
    // One texel on each side is border, which leaves the single blue texel as the middle that
    // stretches.
    sprite->border = {1, 1, 1, 1};
    sprite->pixelsPerUnit = 10;  // a one-texel border is ten canvas units wide
    Image& c = MakeImage("Panel", canvas, sliced, {1, 1, 1, 1});
    c.sprite = sprite;
    c.type = ImageType::Sliced;

    Texture shot = Frame();
    struct Probe {
        Vec2 at;
        Rgb want;
        const char* what;
    } probes[] = {
        {At(whole, 0.1f, 0.5f), {0.9f, 0.08f, 0.08f}, "left of the whole texture"},
        {At(whole, 0.9f, 0.5f), {0.08f, 0.08f, 0.9f}, "right of the whole texture"},
        {At(right, 0.1f, 0.5f), {0.08f, 0.08f, 0.9f}, "the right texel's region"},
        {{sliced.x + 3, sliced.y + 3}, {1, 0, 0}, "lower-left corner"},
        {{sliced.xMax() - 3, sliced.yMax() - 3}, {1, 0, 0}, "upper-right corner"},
        {{sliced.center().x, sliced.y + 3}, {0, 1, 0}, "bottom edge"},
        {{sliced.x + 3, sliced.center().y}, {0, 1, 0}, "left edge"},
        {sliced.center(), {0, 0, 1}, "middle"},
    };
    // Each probe averages 3 × 3 pixels. Three units in from a corner that covers pixels 2 to 4,
    // inside the ten-unit border.
    for (const Probe& p : probes) {
        EXPECT_LT(ColourDistance(MeanAround(shot, p.at, 1), p.want), 0.12f) << p.what;
    }
}

TEST_F(GlUiTest, MasksClipWhatTheyHoldAndNestedMasksClipToTheirOverlap) {
    MakeCamera({0, 2, -5}, {0, 2, 0}, {0.05f, 0.05f, 0.3f, 1});
    Canvas& canvas = MakeCanvas();
    const Rect outer{100, 60, 120, 80};
    // On screen this mask covers x from 100 to 220 and y from 60 to 140.
    RectTransform& mask = MakeRect("Mask", canvas, outer);
    mask.object().AddComponent<RectMask>();
    // Both fills cover the whole screen; only their masks' parts may show.
    MakeImage("Red", mask, {-outer.x, -outer.y, kWidth, kHeight}, {1, 0, 0, 1});
    // The inner mask reaches x = 360 and y = 300, well past the outer one. What may show of green
    // is the overlap, x from 160 to 220 and y from 100 to 140.
    RectTransform& inner = MakeRect("Inner", mask, {60, 40, 200, 200});  // screen 160.., 100..
    inner.object().AddComponent<RectMask>();
    // The offset cancels the inner mask's screen position, so the green would fill the screen if
    // nothing clipped it.
    MakeImage("Green", inner, {-160, -100, kWidth, kHeight}, {0, 1, 0, 1});
    // Drawn after the masks, outside them: the scissor is off again.
    MakeImage("Yellow", canvas, {260, 10, 40, 40}, {1, 1, 0, 1});
    Texture shot = Frame();

    struct Probe {
        Vec2 at;
        Rgb want;
        const char* what;
    } probes[] = {
        {{40, 30}, {0.05f, 0.05f, 0.3f}, "outside every mask"},
        {{110, 70}, {1, 0, 0}, "inside the outer mask only"},
        {{200, 120}, {0, 1, 0}, "inside both"},
        {{200, 180}, {0.05f, 0.05f, 0.3f}, "inside the inner mask, outside the outer"},
        {{230, 100}, {0.05f, 0.05f, 0.3f}, "just right of the outer mask"},
        {{280, 30}, {1, 1, 0}, "after the masks"},
    };
    // The point at (200, 180) is the telling one: a nested mask that replaced its parent's clip
    // instead of narrowing it would paint it green.
    for (const Probe& p : probes) {
        EXPECT_LT(ColourDistance(MeanAround(shot, p.at, 1), p.want), 0.12f) << p.what;
    }
    // The edges fall on whole pixels: nothing red leaks past the outer mask.
    int leaks = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool inside =
                x >= outer.x && x < outer.xMax() && y >= outer.y && y < outer.yMax();
            const Vec4 c = shot.GetPixel(x, y);
            // High red with low green picks out the red fill. Yellow has high green and the sky
            // little red, so neither counts as a leak.
            if (!inside && c.x > 0.5f && c.y < 0.5f) {
                ++leaks;
            }
        }
    }
    EXPECT_EQ(leaks, 0);
}

// The draw count is taken for four unclipped elements, then again with a clipped one added, so the
// difference is what the clip costs.
TEST_F(GlUiTest, PlainPanelsAndTheirTextsShareOneDrawAndClipsSplitIt) {
    MakeCamera({0, 2, -5}, {0, 2, 0}, {0.05f, 0.05f, 0.1f, 1});
    Canvas& canvas = MakeCanvas();
    // Panel, caption, panel, caption: plain colour and glyphs come from one texture.
    MakeImage("Card", canvas, {10, 10, 140, 100}, {0.4f, 0.3f, 0.2f, 1});
    MakeText("Title", canvas, {20, 60, 120, 40}, "Barn", {1, 1, 1, 1});
    MakeImage("Card2", canvas, {170, 10, 140, 100}, {0.2f, 0.5f, 0.2f, 1});
    MakeText("Title2", canvas, {180, 60, 120, 40}, "Silo", {1, 1, 1, 1});
    Frame();
    // Panels and captions alternate, so separate textures for colour and glyphs would need a draw
    // for each change between them.
    EXPECT_EQ(backend->lastFrameStats().uiDrawCalls, 1);
    Texture shot = Frame();
    // The low count must not come from missing elements: this point lies on the first card below
    // its caption, and the caption's white ink is counted next.
    EXPECT_LT(ColourDistance(MeanAround(shot, {80, 25}, 2), {0.4f, 0.3f, 0.2f}), 0.05f);
    EXPECT_GT(InkIn(shot, {20, 60, 120, 40}, {1, 1, 1}).pixels, 40);

    // Under a mask the texts need their own scissor: the list splits where the clip changes.
    RectTransform& mask = MakeRect("Mask", canvas, {170, 10, 140, 100});
    // The mask is the canvas's last child, so the four earlier elements still share one draw and
    // the clipped text adds the second.
    mask.object().AddComponent<RectMask>();
    MakeText("Clipped", mask, {10, 10, 120, 40}, "Field", {1, 1, 1, 1});
    Frame();
    EXPECT_EQ(backend->lastFrameStats().uiDrawCalls, 2);
}

}  // namespace
}  // namespace furrow::test
