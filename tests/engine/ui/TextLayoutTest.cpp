// Rich-text markup, line breaking and alignment with the fixed-advance metrics, best fit,
// and a replaced metrics backend.

#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMetrics.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace furrow::test {
namespace {

TEST(RichTextMarkupTest, TagsStyleTheTextOrStayAsWritten) {
    struct Case {
        const char* input;
        bool rich;
        const char* visible;
        std::vector<std::string> links;
    };
    const Case cases[] = {
        {"<b>Bold</b> move", true, "Bold move", {}},
        {"a <unknown> b", true, "a <unknown> b", {}},
        {"stray </b> close", true, "stray </b> close", {}},
        {"2 < 3 > 1", true, "2 < 3 > 1", {}},
        {"unclosed <b", true, "unclosed <b", {}},
        {R"(<link="privacy">Privacy</link> and <link=terms>Terms</link>)",
         true,
         "Privacy and Terms",
         {"privacy", "terms"}},
        {"<color=#FF000080>red</color><size=150%>big</size>", true, "redbig", {}},
        {"<color=#XYZ>bad</color>", true, "<color=#XYZ>bad</color>", {}},
        {"<b>raw</b>", false, "<b>raw</b>", {}},
        {"Caf\xC3\xA9 \xE2\x82\xAC", true, "Caf\xC3\xA9 \xE2\x82\xAC", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        auto parsed = RichTextMarkup::Parse(c.input, c.rich);
        EXPECT_EQ(parsed.visibleText, c.visible);
        EXPECT_EQ(parsed.links, c.links);
    }
}

TEST(RichTextMarkupTest, StylesNestAndCloseInOrder) {
    auto p = RichTextMarkup::Parse(
        R"(<link="a">x<color=red>y<b>z</b></color></link>w<size=30>v</size>)", true);
    ASSERT_EQ(p.chars.size(), 5u);
    EXPECT_EQ(p.chars[0].link, 0);
    EXPECT_FALSE(p.chars[0].hasColor);
    EXPECT_TRUE(p.chars[1].hasColor);
    EXPECT_EQ(p.chars[1].color, (Vec4{1, 0, 0, 1}));
    EXPECT_TRUE(p.chars[2].bold);
    EXPECT_EQ(p.chars[2].link, 0);
    EXPECT_EQ(p.chars[3].link, -1);  // after </link>
    EXPECT_FALSE(p.chars[3].hasColor);
    EXPECT_FALSE(p.chars[3].bold);
    EXPECT_FLOAT_EQ(p.chars[4].SizeFor(14), 30);
    EXPECT_FLOAT_EQ(p.chars[3].SizeFor(14), 14);
}

TEST(TextLayoutTest, LinesBreakAtSpacesAndAlign) {
    FixedAdvanceMetrics metrics;  // 20-unit type: 10 per character, 24 per line
    auto parsed = RichTextMarkup::Parse("one two three\nfour", false);
    Rect area{0, 0, 80, 100};
    struct Case {
        TextAnchor alignment;
        float firstLineLeft, firstLineTop;
    };
    // Lines: "one two " (7 wide), "three", "four".
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 100},
        {TextAnchor::UpperRight, 10, 100},
        {TextAnchor::MiddleCenter, 5, 86},
        {TextAnchor::LowerLeft, 0, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        auto layout = TextLayout::Build(parsed, {20, c.alignment, true, 1}, area, metrics);
        EXPECT_EQ(layout.lineCount, 3);
        ASSERT_EQ(layout.glyphs.size(), 17u);  // 18 characters, the line break takes none
        EXPECT_FLOAT_EQ(layout.glyphs[0].box.x, c.firstLineLeft);
        EXPECT_FLOAT_EQ(layout.glyphs[0].box.yMax(), c.firstLineTop);
        EXPECT_EQ(layout.glyphs[8].style.c, U't');  // "three" starts line 1
        EXPECT_EQ(layout.glyphs[8].line, 1);
        EXPECT_FLOAT_EQ(layout.glyphs[8].box.yMax(), c.firstLineTop - 24);
        EXPECT_EQ(layout.glyphs[13].line, 2);
        EXPECT_TRUE(layout.fits);
    }
    // A word longer than the line is cut where it overflows.
    auto longWord = TextLayout::Build(RichTextMarkup::Parse("abcdefghijk", false),
                                      {20, TextAnchor::UpperLeft, true, 1}, area, metrics);
    EXPECT_EQ(longWord.lineCount, 2);
    EXPECT_EQ(longWord.glyphs[8].line, 1);
    auto overflow = TextLayout::Build(parsed, {20, TextAnchor::UpperLeft, false, 1}, area, metrics);
    EXPECT_EQ(overflow.lineCount, 2);
    EXPECT_FALSE(overflow.fits);
}

// Every character 10 wide at size 20; "A" then "V" of one size and weight sit 4 closer.
class KernedAV : public FixedAdvanceMetrics {
public:
    float Kerning(char32_t left, char32_t right, float size, bool) const override {
        return left == U'A' && right == U'V' ? -0.2f * size : 0.0f;
    }
};

TEST(TextLayoutTest, KerningMovesTheSecondOfAPairAndCountsInTheWidth) {
    KernedAV metrics;
    const Rect wide{0, 0, 200, 100};
    auto layout = TextLayout::Build(RichTextMarkup::Parse("AVAV", false),
                                    {20, TextAnchor::UpperLeft, true, 1}, wide, metrics);
    ASSERT_EQ(layout.glyphs.size(), 4u);
    const float xs[] = {0, 6, 16, 22};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(layout.glyphs[i].box.x, xs[i]) << i;
        EXPECT_FLOAT_EQ(layout.glyphs[i].box.width, 10) << "the box keeps the advance";
    }
    EXPECT_FLOAT_EQ(layout.extent.x, 32);

    // Centring and right alignment go by the kerned width.
    auto right = TextLayout::Build(RichTextMarkup::Parse("AV", false),
                                   {20, TextAnchor::UpperRight, true, 1}, wide, metrics);
    EXPECT_FLOAT_EQ(right.glyphs[0].box.x, 200 - 16);

    // Kerned, "AVAV" fits in 32 units where its advances alone (40) would not.
    auto tight = TextLayout::Build(RichTextMarkup::Parse("AVAV", false),
                                   {20, TextAnchor::UpperLeft, true, 1}, {0, 0, 32, 100}, metrics);
    EXPECT_EQ(tight.lineCount, 1);
    EXPECT_TRUE(tight.fits);
}

TEST(TextLayoutTest, KerningStopsAtLineBreaksAndStyleChanges) {
    KernedAV metrics;
    const TextLayoutSettings settings{20, TextAnchor::UpperLeft, true, 1};
    struct Case {
        const char* text;
        bool rich;
        float secondX;  // where the character after the first one starts
    };
    const Case cases[] = {
        {"AV", false, 6},
        {"<b>A</b>V", true, 11},  // a bold A is 11 wide and has no pair with a regular V
        {"A<size=30>V</size>", true, 10},
        {"<color=red>A</color>V", true, 6},  // colour alone does not part a pair
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto layout = TextLayout::Build(RichTextMarkup::Parse(c.text, c.rich), settings,
                                        {0, 0, 200, 100}, metrics);
        ASSERT_EQ(layout.glyphs.size(), 2u);
        EXPECT_FLOAT_EQ(layout.glyphs[1].box.x, c.secondX);
    }
    // A pair split over two lines is no pair: the V starts its line at the left edge.
    for (const char* text : {"A\nV", "AV"}) {
        SCOPED_TRACE(text);
        auto layout = TextLayout::Build(RichTextMarkup::Parse(text, false), settings,
                                        {0, 0, 12, 100}, metrics);
        EXPECT_EQ(layout.lineCount, 2);
        ASSERT_EQ(layout.glyphs.size(), 2u);
        EXPECT_FLOAT_EQ(layout.glyphs[1].box.x, 0);
        EXPECT_FLOAT_EQ(layout.extent.x, 10);
    }
}

class TextComponentTest : public UiTest {
protected:
    TextComponentTest() : canvas(MakeCanvas("Canvas")) {}
    Canvas& canvas;
};

TEST_F(TextComponentTest, BestFitPicksTheLargestSizeThatFits) {
    auto& text = MakeRect("Title", canvas, {0, 0, 110, 30}).object().AddComponent<Text>();
    text.text = "Hello world";
    text.bestFit = true;
    text.minFontSize = 8;
    text.maxFontSize = 40;
    // One line of 11 characters fits up to size 20; at 21 it wraps and two lines are too
    // tall.
    EXPECT_FLOAT_EQ(text.resolvedFontSize(), 20);
    EXPECT_EQ(text.Layout().lineCount, 1);

    text.GetComponent<RectTransform>()->sizeDelta = {110, 60};  // now two lines of 25 fit
    EXPECT_FLOAT_EQ(text.resolvedFontSize(), 25);
    EXPECT_EQ(text.Layout().lineCount, 2);

    text.GetComponent<RectTransform>()->sizeDelta = {10, 5};  // nothing fits: the minimum
    EXPECT_FLOAT_EQ(text.resolvedFontSize(), 8);
    text.bestFit = false;
    EXPECT_FLOAT_EQ(text.resolvedFontSize(), 14);
}

// Narrow digits, wide everything else: a stand-in for a real font backend.
class NarrowDigits : public TextMetrics {
public:
    float Advance(char32_t c, float size, bool) const override {
        return (c >= '0' && c <= '9') ? size * 0.25f : size;
    }
    float LineHeight(float size) const override { return size; }
};

TEST_F(TextComponentTest, InstalledMetricsReplaceTheFixedAdvance) {
    auto& text = MakeRect("Coins", canvas, {0, 0, 100, 20}).object().AddComponent<Text>();
    text.fontSize = 20;
    text.text = "x0250";
    EXPECT_FLOAT_EQ(text.Layout().extent.x, 50);
    TextMetrics::Install(std::make_shared<NarrowDigits>());
    EXPECT_FLOAT_EQ(text.Layout().extent.x, 40);  // the cached layout is rebuilt
    TextMetrics::Install(nullptr);
    EXPECT_FLOAT_EQ(text.Layout().extent.x, 50);
}

}  // namespace
}  // namespace furrow::test
