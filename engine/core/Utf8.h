#pragma once
// Utf8: the one strict UTF-8 reader of the engine. A byte sequence that is not well formed
// (a stray continuation byte, an overlong form, a surrogate, a code point above U+10FFFF or a
// sequence cut short) reads as U+FFFD and is skipped by its longest well-formed prefix, so
// one bad byte never swallows the letters after it.

#include <cstddef>
#include <string>
#include <string_view>

namespace furrow {

class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    struct Step {
        char32_t c = kReplacement;
        size_t length = 1;  // bytes read, at least one
    };

    // The code point that starts at `at`; `at` must be inside `s`.
    static Step Next(std::string_view s, size_t at);
    static std::u32string Decode(std::string_view s);
    // Appends `c` encoded; a value that is no code point is written as U+FFFD.
    static void Append(std::string& out, char32_t c);
};

}  // namespace furrow
