/*
 * Splits a text at its tags and stamps each visible character with the style in force at that
 * point. Parse walks from one '<' to the next: `emit` decodes the text between and stores its
 * characters, `apply` changes the running style or refuses the tag. Colour, size and link each
 * have their own stack, so tags of different kinds may overlap; bold and italic need only a depth
 * count.
 */
#include "engine/ui/RichTextMarkup.h"

#include <cstdlib>
#include <optional>

#include "engine/core/Utf8.h"

namespace furrow {
namespace {

// Serves as the running style and as a stack entry. The whole style is saved, but a closing tag
// restores only the fields of its own kind.
struct Style {
    float absoluteSize = 0;
    float sizeScale = 1;
    bool hasColor = false;
    Vec4 color{1, 1, 1, 1};
    int link = -1;
};

// Names must match exactly, in lower case. A nullopt makes the caller show the tag as written.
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
    if (v.size() != 7 && v.size() != 9) {
        return std::nullopt;
    }
    if (v[0] != '#') {
        return std::nullopt;
    }
    float parts[4] = {1, 1, 1, 1};
    // Pairs start at 1, 3, 5 and, with alpha, 7, and i / 2 picks the channel. For "#FF8000", i = 2
    // reads "80", which is 128, so parts[1] becomes about 0.502. Without a fourth pair alpha stays
    // 1.
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        std::string hex(v.substr(i + 1, 2));
        char* end = nullptr;
        long value = std::strtol(hex.c_str(), &end, 16);
        // strtol stops at the first character it cannot use, so "1G" ends early and is refused.
        if (end != hex.c_str() + 2) {
            return std::nullopt;
        }
        parts[i / 2] = static_cast<float>(value) / 255.0f;
    }
    return Vec4{parts[0], parts[1], parts[2], parts[3]};
}

std::string_view Unquote(std::string_view v) {
    // The length check keeps a lone quote mark, which is both front and back, from being stripped.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

}  // namespace

RichTextMarkup::Parsed RichTextMarkup::Parse(std::string_view text, bool rich) {
    Parsed out;
    int boldDepth = 0;
    int italicDepth = 0;
    std::vector<Style> colorStack, sizeStack, linkStack;
    Style style;

    auto emit = [&](std::string_view run) {
        for (char32_t c : Utf8::Decode(run)) {
            StyledChar sc;
            sc.c = c;
            sc.absoluteSize = style.absoluteSize;
            sc.sizeScale = style.sizeScale;
            sc.bold = boldDepth > 0;
            sc.italic = italicDepth > 0;
            sc.hasColor = style.hasColor;
            sc.color = style.color;
            sc.link = style.link;
            out.chars.push_back(sc);
            Utf8::Append(out.visibleText, c);
        }
    };
    // Applies one tag body (between < and >); false when it is not markup we know.
    auto apply = [&](std::string_view tag) -> bool {
        bool closing = !tag.empty() && tag.front() == '/';
        if (closing) {
            tag.remove_prefix(1);
        }
        size_t eq = tag.find('=');
        // Without an '=' `eq` is npos, and substr then yields the whole tag as the name.
        std::string_view name = tag.substr(0, eq);
        std::string_view value =
            eq == std::string_view::npos ? std::string_view{} : Unquote(tag.substr(eq + 1));
        auto pop = [&](std::vector<Style>& stack, auto restore) {
            if (stack.empty()) {
                return false;
            }
            // Undoes one level: with blue nested in red, closing blue brings red back.
            restore(stack.back());
            stack.pop_back();
            return true;
        };
        if (name == "b" || name == "i") {
            int& depth = name == "b" ? boldDepth : italicDepth;
            if (closing) {
                if (depth == 0) {
                    return false;
                }
                --depth;
            } else if (eq == std::string_view::npos) {
                ++depth;
            } else {
                return false;
            }
            return true;
        }
        if (name == "color") {
            if (closing) {
                return pop(colorStack, [&](const Style& s) {
                    style.hasColor = s.hasColor;
                    style.color = s.color;
                });
            }
            // A colour tag without a value passes an empty string, which ParseColor refuses by its
            // length.
            auto c = ParseColor(value);
            if (!c) {
                return false;
            }
            colorStack.push_back(style);
            style.hasColor = true;
            style.color = *c;
            return true;
        }
        if (name == "size") {
            if (closing) {
                return pop(sizeStack, [&](const Style& s) {
                    style.absoluteSize = s.absoluteSize;
                    style.sizeScale = s.sizeScale;
                });
            }
            bool percent = !value.empty() && value.back() == '%';
            std::string number(percent ? value.substr(0, value.size() - 1) : value);
            char* end = nullptr;
            float v = std::strtof(number.c_str(), &end);
            // The whole number must parse: "12px" leaves a rest and is refused, as are an empty
            // number, zero and negatives.
            if (number.empty() || end != number.c_str() + number.size() || v <= 0) {
                return false;
            }
            sizeStack.push_back(style);
            if (percent) {
                // Percentages multiply, so 50% inside 50% gives 0.25. SizeFor ignores this scale
                // while an absolute size is set.
                style.sizeScale *= v / 100.0f;
            } else {
                style.absoluteSize = v;
            }
            return true;
        }
        if (name == "link") {
            if (closing) {
                return pop(linkStack, [&](const Style& s) { style.link = s.link; });
            }
            if (eq == std::string_view::npos) {
                return false;
            }
            linkStack.push_back(style);
            // Taken before the name is added, so the index points at the new entry; a repeated
            // name gets its own index.
            style.link = static_cast<int>(out.links.size());
            out.links.emplace_back(value);
            return true;
        }
        return false;
    };

    size_t i = 0;
    while (i < text.size()) {
        size_t open = rich ? text.find('<', i) : std::string_view::npos;
        if (open == std::string_view::npos) {
            emit(text.substr(i));
            break;
        }
        emit(text.substr(i, open - i));
        size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos || !apply(text.substr(open + 1, close - open - 1))) {
            // Only the '<' goes out and scanning resumes right behind it, so a stray '<' does not
            // swallow a real tag further on.
            emit(text.substr(open, 1));
            i = open + 1;
            continue;
        }
        i = close + 1;
    }
    return out;
}

}  // namespace furrow
