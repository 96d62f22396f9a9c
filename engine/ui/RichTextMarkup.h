#pragma once
// RichTextMarkup: splits a text with markup into the characters that are shown and their
// style. Understood tags: <b>, <i>, <color=#RRGGBB[AA]> or <color=name>, <size=N> or
// <size=N%>, <link="name"> (quotes optional), each closed by its </tag>. Anything else
// that looks like a tag is shown as written, as is a closing tag with nothing open.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace furrow {

struct StyledChar {
    char32_t c = 0;
    float absoluteSize = 0;  // from <size=N>; 0 follows the text's size
    float sizeScale = 1;     // from <size=N%>
    bool bold = false;
    bool italic = false;
    bool hasColor = false;
    Vec4 color{1, 1, 1, 1};
    int link = -1;  // index into Markup::links

    float SizeFor(float baseSize) const {
        return absoluteSize > 0 ? absoluteSize : baseSize * sizeScale;
    }
};

class RichTextMarkup {
public:
    struct Parsed {
        std::vector<StyledChar> chars;
        std::vector<std::string> links;  // names, in order of appearance (repeats kept)
        std::string visibleText;         // UTF-8, tags removed
    };

    // With `rich` false the text is shown as written, tags included.
    static Parsed Parse(std::string_view text, bool rich);
};

}  // namespace furrow
