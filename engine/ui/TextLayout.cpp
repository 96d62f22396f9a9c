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

// The widths of one text's characters at its settings.
struct Measure {
    const std::vector<StyledChar>& chars;
    const TextLayoutSettings& s;
    const TextMetrics& metrics;

    float Advance(size_t i) const {
        const StyledChar& c = chars[i];
        return c.c == '\n' ? 0.0f : metrics.Advance(c.c, c.SizeFor(s.fontSize), c.bold);
    }
    // The shift of character i against the one before it on its line; only a pair of one
    // size and weight has a kerning entry to speak of.
    float Kern(size_t i) const {
        const StyledChar& a = chars[i - 1];
        const StyledChar& b = chars[i];
        const float size = b.SizeFor(s.fontSize);
        if (a.c == '\n' || b.c == '\n' || a.bold != b.bold || a.SizeFor(s.fontSize) != size) {
            return 0.0f;
        }
        return metrics.Kerning(a.c, b.c, size, b.bold);
    }
    // The line of characters [begin, end): its width without trailing spaces, its height
    // from its tallest character.
    Line Finish(size_t begin, size_t end) const {
        Line l{begin, end, 0, 0};
        size_t visibleEnd = end;
        while (visibleEnd > begin &&
               (chars[visibleEnd - 1].c == ' ' || chars[visibleEnd - 1].c == '\n')) {
            --visibleEnd;
        }
        float tallest = 0;
        for (size_t i = begin; i < end; ++i) {
            if (i < visibleEnd) {
                l.width += Advance(i) + (i > begin ? Kern(i) : 0.0f);
            }
            tallest = std::max(tallest, chars[i].SizeFor(s.fontSize));
        }
        l.height = metrics.LineHeight(tallest > 0 ? tallest : s.fontSize) * s.lineSpacing;
        return l;
    }
};

// The text in lines: at each newline, and (when wrapping) where the next character would not
// fit the area's width.
std::vector<Line> BreakLines(const Measure& m, const Rect& area) {
    const auto& chars = m.chars;
    std::vector<Line> lines;
    size_t lineStart = 0;
    size_t lastSpace = std::string::npos;
    float x = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i].c;
        if (c == '\n') {
            lines.push_back(m.Finish(lineStart, i + 1));
            lineStart = i + 1;
            lastSpace = std::string::npos;
            x = 0;
            continue;
        }
        float adv = m.Advance(i) + (i > lineStart ? m.Kern(i) : 0.0f);
        if (m.s.wrap && c != ' ' && i > lineStart && x + adv > area.width + kSlack) {
            // Break after the last space of the line, or inside a word that alone is too
            // wide.
            size_t breakAt = lastSpace != std::string::npos ? lastSpace + 1 : i;
            lines.push_back(m.Finish(lineStart, breakAt));
            lineStart = breakAt;
            lastSpace = std::string::npos;
            x = 0;
            for (size_t k = lineStart; k < i; ++k) {
                x += m.Advance(k) + (k > lineStart ? m.Kern(k) : 0.0f);
            }
            adv = m.Advance(i) + (i > lineStart ? m.Kern(i) : 0.0f);
        }
        x += adv;
        if (c == ' ') {
            lastSpace = i;
        }
    }
    if (lineStart < chars.size() || chars.empty() || chars.back().c == '\n') {
        lines.push_back(m.Finish(lineStart, chars.size()));
    }
    return lines;
}

// Each visible character's box, the lines placed in the area as the alignment asks.
void PlaceGlyphs(const Measure& m, const std::vector<Line>& lines, const Rect& area, float total,
                 TextLayoutResult& out) {
    const auto& chars = m.chars;
    int column = static_cast<int>(m.s.alignment) % 3;
    int row = static_cast<int>(m.s.alignment) / 3;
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
                pen += m.Kern(i);
            }
            float adv = m.Advance(i);
            PlacedGlyph g;
            g.style = chars[i];
            g.fontSize = chars[i].SizeFor(m.s.fontSize);
            g.box = {pen, y - l.height, adv, l.height};
            g.line = static_cast<int>(li);
            out.glyphs.push_back(g);
            pen += adv;
        }
        y -= l.height;
    }
}

}  // namespace

TextLayoutResult TextLayout::Build(const RichTextMarkup::Parsed& text, const TextLayoutSettings& s,
                                   const Rect& area, const TextMetrics& metrics) {
    const Measure m{text.chars, s, metrics};
    const std::vector<Line> lines = BreakLines(m, area);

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
    PlaceGlyphs(m, lines, area, total, out);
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
