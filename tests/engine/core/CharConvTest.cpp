// The portable number text (used where the standard library lacks floating-point to_chars)
// must give the very bytes the standard's calls give, so saves and dumps read the same on
// every build.
#include "engine/core/CharConv.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace furrow {
namespace {

// Holds the portable number conversion against std::to_chars and std::from_chars, which serve as
// the reference. Two small helpers turn a value into text, one through each route, and the tests
// compare the strings, so even the sign of -0.0 counts. Reading is compared by error code, by
// characters consumed and by value.
template <typename T>
std::string Standard(T v) {
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, v);
    return std::string(text, r.ptr);
}

// The call writes no terminating zero, so the string is built from the returned end pointer. 64
// characters are ample: the shortest text of a double needs at most 24.
template <typename T>
std::string Portable(T v) {
    char text[64];
    const auto r = portable::ToChars(text, text + sizeof text, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(text, r.ptr);
}

TEST(CharConvTest, PortableTextMatchesTheStandardLibrary) {
    // The standard takes the shorter of plain and exponent form, and plain on a tie: 0.001 stays
    // "0.001" because "1e-03" is just as long, while 1e-5 becomes "1e-05".
    const double doubles[] = {0.0,
                              -0.0,
                              1.0,
                              10.0,
                              100.0,
                              2.5,
                              -2.5,
                              0.1,
                              0.3,
                              1e20,
                              1e21,
                              1e-5,
                              1.5e-7,
                              123456789.0,
                              1e15,
                              1e16,
                              1e17,
                              0.001,
                              1234.5,
                              99999.0,
                              1e100,
                              5e-324,
                              1.7976931348623157e308,
                              1.0 / 3.0,
                              -7e-3};
    for (const double v : doubles) {
        EXPECT_EQ(Portable(v), Standard(v)) << v;
    }
    // Floats need their own run because the shortest digits depend on the type: 0.1f gives "0.1",
    // but widened to double it would need many more digits.
    const float floats[] = {
        0.0f, 1.0f, 0.1f,      2.5f, -0.75f, 1e10f,    3.4028235e38f, 1e-45f, 1e-7f, 16.0f,
        1e6f, 1e7f, 123456.7f, 0.2f, 60.0f,  1.0f / 3, 0.016666668f,  -1e-3f, 400.0f};
    for (const float v : floats) {
        EXPECT_EQ(Portable(v), Standard(v)) << v;
    }
    EXPECT_EQ(Portable(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(Portable(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(Portable(std::numeric_limits<double>::quiet_NaN()), "nan");
}

TEST(CharConvTest, PortableTextRefusesABufferTooSmall) {
    // "1234.5" takes six characters and only three fit, so the call must report the error and not
    // pass off a cut number as a result.
    char text[3];
    const auto r = portable::ToChars(text, text + sizeof text, 1234.5);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
}

TEST(CharConvTest, PortableReadingTakesWhatTheStandardTakes) {
    // Each text as the standard reads it: ok or not, and how much of it.
    const char* texts[] = {"1",  "2.5", "-0.75", "1e3",  "1E-2", "inf",   "-inf", "nan",
                           "+1", " 1",  "0x10",  "-0x1", "",     "-",     "abc",  "1.5x",
                           ".5", "5.",  "1e",    "1e+",  "1e40", "1e-60", "\t2",  "3.25e1"};
    // Success does not mean the whole text was used: "0x10" reads as 0 with one character
    // consumed, and "1e" as 1, also with one. "+1" and " 1" are refused outright.
    for (const char* text : texts) {
        const std::string s(text);
        float standard = -1, mine = -1;
        const auto a = std::from_chars(s.data(), s.data() + s.size(), standard);
        const auto b = portable::FromChars(s.data(), s.data() + s.size(), mine);
        EXPECT_EQ(static_cast<int>(a.ec), static_cast<int>(b.ec)) << '"' << s << '"';
        // After a failure only the error codes are compared; position and value count only when
        // the standard accepted the text.
        if (a.ec == std::errc()) {
            EXPECT_EQ(a.ptr - s.data(), b.ptr - s.data()) << '"' << s << '"';
            // NaN is unequal even to itself, so it needs its own check.
            if (std::isnan(standard)) {
                EXPECT_TRUE(std::isnan(mine)) << s;
            } else {
                EXPECT_EQ(standard, mine) << '"' << s << '"';
            }
        }
    }
}

}  // namespace
}  // namespace furrow
