#pragma once
// Text: a string drawn in the element's rectangle. With richText the markup of
// RichTextMarkup styles it; with bestFit the size shrinks (or grows) to the largest whole
// size between minFontSize and maxFontSize at which it fits.

#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiKind.h"

namespace furrow {

class Text : public Graphic {
public:
    Text() { SetKindTag(static_cast<std::uint8_t>(UiKind::Text)); }

    std::string text;
    std::string font;  // resolved by the font backend; empty is its default face
    float fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;  // false lets lines run past the right edge
    float lineSpacing = 1;
    bool bestFit = false;
    int minFontSize = 10;
    int maxFontSize = 40;

    // The glyphs in the element's own space, laid out at the current rect. Kept until the
    // text, its settings, its rect or the metrics change.
    const TextLayoutResult& Layout() const;
    float resolvedFontSize() const { return Layout().fontSize; }

private:
    // What the cached layout was made from.
    struct CacheKey {
        std::string text;
        float fontSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool richText = false, wrap = false, bestFit = false;
        float lineSpacing = 0;
        int minFontSize = 0, maxFontSize = 0;
        Rect area;
        std::uint32_t metrics = 0;
    };
    bool CacheMatches(const Rect& area) const;

    mutable bool _cached = false;
    mutable CacheKey _cacheKey;
    mutable TextLayoutResult _cache;
};

}  // namespace furrow
