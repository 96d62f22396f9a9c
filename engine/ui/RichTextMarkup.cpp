/*
 * Parses a string in one pass from left to right. Parse cuts it at '<' and '>', handing plain runs
 * to MarkupReader::Emit and tag bodies to Apply. Apply changes the reader's open styles, and Emit
 * stamps the current ones on every character it decodes, so the order of these calls decides what
 * a tag covers. Colour, size and link each keep a stack of saved styles while bold and italic are
 * counters, so tags of different kinds may overlap without being properly nested.
 */
#include "engine/ui/RichTextMarkup.h"

#include <cstdlib>
#include <optional>

#include "engine/core/Utf8.h"

namespace furrow {
namespace {

// Saved whole on each stack, though a closing tag puts back only the fields of its own kind. A
// link of -1 means no link, and an absoluteSize of 0 means none was set.
struct Style {
    float absoluteSize = 0;
    float sizeScale = 1;
    bool hasColor = false;
    Vec4 color{1, 1, 1, 1};
    int link = -1;
};

std::optional<Vec4> ParseColor(std::string_view v) {
    struct Named {
        std::string_view name;
        Vec4 color;
    };
    static constexpr Named kNamed[] = {
        {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},        {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}},       {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const Named& n : kNamed) {
        if (v == n.name) {
            return n.color;
        }
    }
    // Seven characters are '#' and six digits, nine add the alpha pair. An empty value also ends
    // here, before v[0] is read.
    if (v.size() != 7 && v.size() != 9) {
        return std::nullopt;
    }
    if (v[0] != '#') {
        return std::nullopt;
    }
    float parts[4] = {1, 1, 1, 1};
    // i + 1 skips the '#', and i / 2 picks the channel. "#FF8000" gives 1, 128/255 and 0 for i =
    // 0, 2 and 4, then stops, so alpha keeps its preset 1.
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        std::string hex(v.substr(i + 1, 2));
        char* end = nullptr;
        long value = std::strtol(hex.c_str(), &end, 16);
        // strtol stops at the first character it can't use, so a pair like "1G" ends early and the
        // whole colour is refused.
        if (end != hex.c_str() + 2) {
            return std::nullopt;
        }
        parts[i / 2] = static_cast<float>(value) / 255.0f;
    }
    return Vec4{parts[0], parts[1], parts[2], parts[3]};
}

// Strips one pair of matching quotes; mismatched ones stay part of the value. The length check
// keeps a lone quote from counting as both ends.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// The reader of one text: the styles open at each point and what came out so far.
class MarkupReader {
public:
    explicit MarkupReader(RichTextMarkup::Parsed& out) : _out(out) {}

    // Works by code point, so chars gets one entry for a character of several bytes, while
    // visibleText gets its UTF-8 form.
    void Emit(std::string_view run) {
        for (char32_t c : Utf8::Decode(run)) {
            StyledChar sc;
            sc.c = c;
            sc.absoluteSize = _style.absoluteSize;
            sc.sizeScale = _style.sizeScale;
            sc.bold = _boldDepth > 0;
            sc.italic = _italicDepth > 0;
            sc.hasColor = _style.hasColor;
            sc.color = _style.color;
            sc.link = _style.link;
            _out.chars.push_back(sc);
            Utf8::Append(_out.visibleText, c);
        }
    }

    // Applies one tag body (between < and >); false when it is not markup we know.
    bool Apply(std::string_view tag) {
        bool closing = !tag.empty() && tag.front() == '/';
        if (closing) {
            tag.remove_prefix(1);
        }
        size_t eq = tag.find('=');
        // Without '=', eq is npos and the name is the whole tag. "size=50%" splits into "size" and
        // "50%".
        std::string_view name = tag.substr(0, eq);
        const bool hasValue = eq != std::string_view::npos;
        std::string_view value = hasValue ? Unquote(tag.substr(eq + 1)) : std::string_view{};
        if (name == "b" || name == "i") {
            return Emphasis(name == "b" ? _boldDepth : _italicDepth, closing, hasValue);
        }
        if (name == "color") {
            return Color(closing, value);
        }
        if (name == "size") {
            return Size(closing, value);
        }
        if (name == "link") {
            return Link(closing, hasValue, value);
        }
        return false;
    }

private:
    // Undoes the latest open tag of one kind. False on an empty stack travels back through Apply,
    // and Parse then shows the stray closing tag as text.
    template <class Restore>
    static bool Pop(std::vector<Style>& stack, Restore restore) {
        if (stack.empty()) {
            return false;
        }
        restore(stack.back());
        stack.pop_back();
        return true;
    }

    // Counting lets the same tag nest: in <b><b>x</b>y</b> the y is still bold, at depth 1.
    static bool Emphasis(int& depth, bool closing, bool hasValue) {
        if (closing) {
            if (depth == 0) {
                return false;
            }
            --depth;
        } else if (!hasValue) {
            ++depth;
        } else {
            return false;
        }
        return true;
    }

    bool Color(bool closing, std::string_view value) {
        if (closing) {
            // Restores the colour alone, since the saved style may be older than a size or link
            // still open. In <color=red><size=20></color>x</size> the x loses the red but keeps
            // size 20.
            return Pop(_colorStack, [&](const Style& s) {
                _style.hasColor = s.hasColor;
                _style.color = s.color;
            });
        }
        auto c = ParseColor(value);
        if (!c) {
            return false;
        }
        _colorStack.push_back(_style);
        _style.hasColor = true;
        _style.color = *c;
        return true;
    }

    bool Size(bool closing, std::string_view value) {
        if (closing) {
            return Pop(_sizeStack, [&](const Style& s) {
                _style.absoluteSize = s.absoluteSize;
                _style.sizeScale = s.sizeScale;
            });
        }
        bool percent = !value.empty() && value.back() == '%';
        std::string number(percent ? value.substr(0, value.size() - 1) : value);
        char* end = nullptr;
        float v = std::strtof(number.c_str(), &end);
        // The whole number must parse, so "12px" is refused. Zero is refused too, because an
        // absoluteSize of 0 stands for "not set".
        if (number.empty() || end != number.c_str() + number.size() || v <= 0) {
            return false;
        }
        _sizeStack.push_back(_style);
        if (percent) {
            // Percentages multiply when nested: 50% inside 50% gives 0.25. SizeFor ignores the
            // scale while an absolute size is open.
            _style.sizeScale *= v / 100.0f;
        } else {
            _style.absoluteSize = v;
        }
        return true;
    }

    bool Link(bool closing, bool hasValue, std::string_view value) {
        if (closing) {
            return Pop(_linkStack, [&](const Style& s) { _style.link = s.link; });
        }
        if (!hasValue) {
            return false;
        }
        _linkStack.push_back(_style);
        // Taken before the name is added, so it is the index the new entry will have: 0 for the
        // first link.
        _style.link = static_cast<int>(_out.links.size());
        _out.links.emplace_back(value);
        return true;
    }

    RichTextMarkup::Parsed& _out;
    int _boldDepth = 0;
    int _italicDepth = 0;
    std::vector<Style> _colorStack, _sizeStack, _linkStack;
    Style _style;
};

}  // namespace

RichTextMarkup::Parsed RichTextMarkup::Parse(std::string_view text, bool rich) {
    Parsed out;
    MarkupReader reader(out);
    size_t i = 0;
    while (i < text.size()) {
        size_t open = rich ? text.find('<', i) : std::string_view::npos;
        if (open == std::string_view::npos) {
            reader.Emit(text.substr(i));
            break;
        }
        reader.Emit(text.substr(i, open - i));
        size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos ||
            !reader.Apply(text.substr(open + 1, close - open - 1))) {
            // Only the '<' is shown and the scan resumes right after it, so a real tag further on
            // is still found. In "a < b <b>c</b>" the first try has the body " b <b", which fails,
            // and the next one finds <b>.
            reader.Emit(text.substr(open, 1));
            i = open + 1;
            continue;
        }
        i = close + 1;
    }
    return out;
}

}  // namespace furrow
