/*
 * Breaks styled characters into lines, then places them as boxes inside a rectangle. Build first
 * picks the breaks and measures each line through finish, then uses the totals to align the block
 * and emit glyphs. Both passes share the advance and kern helpers, so measured widths match the
 * placed positions. BestFit runs Build at several sizes and searches by its fits flag.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/TextMetrics.h"

namespace furrow {
namespace {

// Float sums of advances should not break a line that fits exactly.
constexpr float kSlack = 1e-3f;

struct Line {
    size_t begin = 0, end = 0;  // into the character list, end exclusive
    float width = 0;            // without trailing spaces
    float height = 0;
};

}  // namespace

TextLayoutResult TextLayout::Build(const RichTextMarkup::Parsed& text, const TextLayoutSettings& s,
                                   const Rect& area, const TextMetrics& metrics) {
    const auto& chars = text.chars;
    auto advance = [&](size_t i) {
        const StyledChar& c = chars[i];
        return c.c == '\n' ? 0.0f : metrics.Advance(c.c, c.SizeFor(s.fontSize), c.bold);
    };
    // The shift of character i against the one before it on its line; only a pair of one size
    // and weight has a kerning entry to speak of.
    auto kern = [&](size_t i) {
        // Needs i to be at least 1. Callers ask only for characters past the start of their line,
        // so a pair split by a break is not kerned.
        const StyledChar& a = chars[i - 1];
        const StyledChar& b = chars[i];
        const float size = b.SizeFor(s.fontSize);
        if (a.c == '\n' || b.c == '\n' || a.bold != b.bold || a.SizeFor(s.fontSize) != size) {
            return 0.0f;
        }
        return metrics.Kerning(a.c, b.c, size, b.bold);
    };

    std::vector<Line> lines;
    auto finish = [&](size_t begin, size_t end) {
        Line l{begin, end, 0, 0};
        // Trailing spaces and the newline stay in the line's range and count for its height, but
        // not for its width, so centred and right-aligned lines follow the visible text.
        size_t visibleEnd = end;
        while (visibleEnd > begin &&
               (chars[visibleEnd - 1].c == ' ' || chars[visibleEnd - 1].c == '\n')) {
            --visibleEnd;
        }
        float tallest = 0;
        for (size_t i = begin; i < end; ++i) {
            if (i < visibleEnd) {
                l.width += advance(i) + (i > begin ? kern(i) : 0.0f);
            }
            tallest = std::max(tallest, chars[i].SizeFor(s.fontSize));
        }
        // A line without characters takes the base size, so an empty string is still one line
        // high.
        l.height = metrics.LineHeight(tallest > 0 ? tallest : s.fontSize) * s.lineSpacing;
        lines.push_back(l);
    };

    size_t lineStart = 0;
    size_t lastSpace = std::string::npos;
    float x = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i].c;
        if (c == '\n') {
            // The newline belongs to the line it ends: "ab\ncd" gives the ranges 0..3 and 3..5.
            finish(lineStart, i + 1);
            lineStart = i + 1;
            lastSpace = std::string::npos;
            x = 0;
            continue;
        }
        float adv = advance(i) + (i > lineStart ? kern(i) : 0.0f);
        // Spaces may run past the edge without causing a break. Requiring i > lineStart leaves at
        // least one character on each line, even in an area narrower than a glyph.
        if (s.wrap && c != ' ' && i > lineStart && x + adv > area.width + kSlack) {
            // Break after the last space of the line, or inside a word that alone is too
            // wide.
            size_t breakAt = lastSpace != std::string::npos ? lastSpace + 1 : i;
            finish(lineStart, breakAt);
            lineStart = breakAt;
            lastSpace = std::string::npos;
            x = 0;
            // Measures again what moves to the new line. With advances of 10 and a width of 50,
            // "aaa bbb" overflows at the second b; the break falls after the space, and x restarts
            // at 10 for the first b.
            for (size_t k = lineStart; k < i; ++k) {
                x += advance(k) + (k > lineStart ? kern(k) : 0.0f);
            }
            // Drops the kerning if this character now opens the line.
            adv = advance(i) + (i > lineStart ? kern(i) : 0.0f);
        }
        x += adv;
        if (c == ' ') {
            lastSpace = i;
        }
    }
    // Closes the last line. Text ending in a newline gets an empty one after it, so "a\n" counts
    // two lines.
    if (lineStart < chars.size() || chars.empty() || chars.back().c == '\n') {
        finish(lineStart, chars.size());
    }

    TextLayoutResult out;
    out.links = text.links;
    out.fontSize = s.fontSize;
    out.lineCount = static_cast<int>(lines.size());
    float total = 0;
    for (const Line& l : lines) {
        total += l.height;
        out.extent.x = std::max(out.extent.x, l.width);
    }
    out.extent.y = total;
    out.fits = out.extent.x <= area.width + kSlack && total <= area.height + kSlack;

    // Relies on the order of TextAnchor, three columns by three rows: MiddleRight is 5, so column
    // 2 and row 1.
    int column = static_cast<int>(s.alignment) % 3;
    int row = static_cast<int>(s.alignment) / 3;
    // y grows upwards. For an area from 0 to 100 and a total of 40, the top is 100, 70 or 40 by
    // row.
    float top = row == 0   ? area.yMax()
                : row == 1 ? area.center().y + total * 0.5f
                           : area.yMin() + total;
    float y = top;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        float left = column == 0   ? area.xMin()
                     : column == 1 ? area.center().x - l.width * 0.5f
                                   : area.xMax() - l.width;
        float pen = left;
        for (size_t i = l.begin; i < l.end; ++i) {
            if (chars[i].c == '\n') {
                continue;
            }
            if (i > l.begin) {
                pen += kern(i);
            }
            float adv = advance(i);
            PlacedGlyph g;
            g.style = chars[i];
            g.fontSize = chars[i].SizeFor(s.fontSize);
            g.box = {pen, y - l.height, adv, l.height};
            g.line = static_cast<int>(li);
            out.glyphs.push_back(g);
            pen += adv;
        }
        y -= l.height;
    }
    return out;
}

TextLayoutResult TextLayout::BestFit(const RichTextMarkup::Parsed& text, TextLayoutSettings s,
                                     const Rect& area, const TextMetrics& metrics, int minSize,
                                     int maxSize) {
    minSize = std::max(minSize, 1);
    maxSize = std::max(maxSize, minSize);
    int lo = minSize, hi = maxSize;
    while (lo < hi) {
        // Rounds up so that lo = mid always moves: with 10 and 11 left it tries 11, where rounding
        // down would try 10 and repeat forever if that fits.
        int mid = (lo + hi + 1) / 2;
        s.fontSize = static_cast<float>(mid);
        if (Build(text, s, area, metrics).fits) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    s.fontSize = static_cast<float>(lo);
    // Built again because the last size tried may be one that failed.
    return Build(text, s, area, metrics);
}

}  // namespace furrow
