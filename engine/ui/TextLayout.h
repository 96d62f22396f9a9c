#pragma once
// TextLayout: places styled characters in lines inside a rectangle, with word wrap and
// alignment, using the installed TextMetrics. The same layout serves best fit, link hit
// testing and (through the draw list) the renderer.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RichTextMarkup.h"

namespace furrow {

class TextMetrics;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextLayoutSettings {
    float fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
};

struct PlacedGlyph {
    StyledChar style;
    float fontSize = 0;  // resolved, in canvas units
    Rect box;            // advance × line height, in the space of the layout rect
    int line = 0;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;  // line breaks take no glyph
    std::vector<std::string> links;
    int lineCount = 0;
    Vec2 extent{};       // widest line, total height
    bool fits = true;    // inside the rect on both axes
    float fontSize = 0;  // the size the layout was made at
};

class TextLayout {
public:
    static TextLayoutResult Build(const RichTextMarkup::Parsed& text,
                                  const TextLayoutSettings& settings, const Rect& area,
                                  const TextMetrics& metrics);
    // The largest whole size in [minSize, maxSize] at which the text fits (minSize when
    // none does).
    static TextLayoutResult BestFit(const RichTextMarkup::Parsed& text, TextLayoutSettings settings,
                                    const Rect& area, const TextMetrics& metrics, int minSize,
                                    int maxSize);
};

}  // namespace furrow
