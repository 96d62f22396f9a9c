/*
 * Checks UTF-8 in both directions: whole strings through Decode, single steps at an offset through
 * Next, and single code points through Append. Two tables pair raw bytes with the code points
 * expected from them, first for well-formed text and then for broken text, where bad bytes turn
 * into replacement characters and the text after them survives. The Append test decodes its own
 * output, so it relies on Decode being right.
 */
#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace furrow {
namespace {

constexpr char32_t R = Utf8::kReplacement;

// The bytes are a std::string and not a C string, so that a case can hold a NUL; the name only
// labels failures.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

TEST(Utf8Decode, ReadsWellFormedText) {
    // Most rows sit on the edge of a range: C2 80 gives (0x02 << 6) | 0 = 0x80, the first value
    // that needs two bytes. The NUL row passes its length of 3, because construction from a bare
    // literal would stop after 'a'.
    const DecodeCase cases[] = {
        {"empty", "", U""},
        {"ascii", "Farm 1", U"Farm 1"},
        {"two bytes", "\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
        {"four bytes", "\xF0\x9F\x8C\xBE", U"\U0001F33E"},
        {"smallest two-byte", "\xC2\x80", U"\u0080"},
        {"smallest three-byte", "\xE0\xA0\x80", U"\u0800"},
        {"smallest four-byte", "\xF0\x90\x80\x80", U"\U00010000"},
        {"last before surrogates", "\xED\x9F\xBF", U"\uD7FF"},
        {"first after surrogates", "\xEE\x80\x80", U"\uE000"},
        {"last code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"nul inside", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8::Decode(c.bytes), c.expected);
    }
}

TEST(Utf8Decode, ReplacesEachBadSequenceAndKeepsWhatFollows) {
    // A prefix that could still have become a valid sequence counts as one error, so E2 82 at the
    // end gives one R. In E0 80 AF the 80 may not follow E0, so the lead is replaced alone and the
    // two stray continuations add one R each: three in all.
    const DecodeCase cases[] = {
        {"lone continuation", "a\x80z", {U'a', R, U'z'}},
        {"two continuations", "\x80\xBF", {R, R}},
        {"overlong slash, two bytes", "\xC0\xAFz", {R, R, U'z'}},
        {"overlong two bytes, C1", "\xC1\xBF", {R, R}},
        {"overlong three bytes", "\xE0\x80\xAFz", {R, R, R, U'z'}},
        {"overlong four bytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
        {"high surrogate", "\xED\xA0\x80z", {R, R, R, U'z'}},
        {"low surrogate", "\xED\xBF\xBF", {R, R, R}},
        {"just above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", {R, R, R, R, R}},
        {"F5 lead", "\xF5\x80\x80\x80", {R, R, R, R}},
        {"FF byte", "a\xFF", {U'a', R}},
        {"cut after lead at end", "ab\xC3", {U'a', U'b', R}},
        {"three-byte cut at end", "\xE2\x82", {R}},
        {"four-byte cut at end", "\xF0\x9F\x8C", {R}},
        {"cut by a letter", "\xE2\x82z", {R, U'z'}},
        {"cut by a new lead", "\xF0\x9F\xC3\xA9", {R, U'\u00E9'}},
        {"lead then space", "\xC3 ok", {R, U' ', U'o', U'k'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8::Decode(c.bytes), c.expected);
    }
}

TEST(Utf8Next, SkipsOnlyTheBrokenPrefix) {
    // A cut sequence is consumed up to the byte that broke it, not by its announced length.
    const std::string s = "\xE2\x82z\xC3\xA9";
    Utf8::Step first = Utf8::Next(s, 0);
    EXPECT_EQ(first.c, R);
    EXPECT_EQ(first.length, 2u);
    // Each offset is the previous one plus its length: 0 + 2 = 2, then 2 + 1 = 3.
    Utf8::Step second = Utf8::Next(s, 2);
    EXPECT_EQ(second.c, U'z');
    EXPECT_EQ(second.length, 1u);
    Utf8::Step third = Utf8::Next(s, 3);
    EXPECT_EQ(third.c, U'\u00E9');
    EXPECT_EQ(third.length, 2u);
}

TEST(Utf8Append, EncodesEveryRangeAndReadsBack) {
    // These are the edges where the encoded length changes (0x7F to 0x80, 0x7FF to 0x800, 0xFFFD
    // to 0x10000), plus both sides of the surrogate gap and the last code point.
    const char32_t points[] = {U'A',   0x7F,   0x80,   0x7FF,   0x800,
                               0xD7FF, 0xE000, 0xFFFD, 0x10000, 0x10FFFF};
    for (char32_t c : points) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        std::string out;
        Utf8::Append(out, c);
        EXPECT_EQ(Utf8::Decode(out), std::u32string(1, c));
    }
    // Values that are no code point are never written as such.
    for (char32_t bad : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
        std::string out;
        Utf8::Append(out, bad);
        // EF BF BD is U+FFFD in UTF-8. Both ends of the surrogate range and the first value past
        // the maximum give it.
        EXPECT_EQ(out, "\xEF\xBF\xBD");
    }
}

}  // namespace
}  // namespace furrow
