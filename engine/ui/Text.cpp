/*
 * Lays the string out on demand and keeps the result beside a copy of the inputs it came from.
 * Layout compares that copy with the present fields, rect and metrics generation, and parses and
 * builds again only on a mismatch, so callers can write the fields directly.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"

namespace furrow {

bool Text::CacheMatches(const Rect& area) const {
    const CacheKey& k = _cacheKey;
    return _cached && k.text == text && k.fontSize == fontSize && k.alignment == alignment &&
           k.richText == richText && k.wrap == wrap && k.bestFit == bestFit &&
           k.lineSpacing == lineSpacing && k.minFontSize == minFontSize &&
           k.maxFontSize == maxFontSize && k.area == area && k.metrics == TextMetrics::generation();
}

const TextLayoutResult& Text::Layout() const {
    RectTransform* rt = rectTransform();
    Rect area = rt ? rt->rect() : Rect{};
    if (CacheMatches(area)) {
        return _cache;
    }
    RichTextMarkup::Parsed parsed = RichTextMarkup::Parse(text, richText);
    TextLayoutSettings settings{fontSize, alignment, wrap, lineSpacing};
    const TextMetrics& metrics = TextMetrics::Current();
    _cache = bestFit
                 ? TextLayout::BestFit(parsed, settings, area, metrics, minFontSize, maxFontSize)
                 : TextLayout::Build(parsed, settings, area, metrics);
    // Filled by position, so the order must follow CacheKey. A new setting that affects layout
    // belongs here, in CacheKey and in CacheMatches.
    _cacheKey = {text,
                 fontSize,
                 alignment,
                 richText,
                 wrap,
                 bestFit,
                 lineSpacing,
                 minFontSize,
                 maxFontSize,
                 area,
                 TextMetrics::generation()};
    _cached = true;
    // The reference points into the cache, and a later rebuild overwrites what it shows.
    return _cache;
}

}  // namespace furrow
