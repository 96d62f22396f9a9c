/*
 * Converts between UTF-8 bytes and code points. Decode() walks the text with Next(), which checks
 * one sequence and reports how many bytes it used; Append() does the reverse for a single code
 * point. Bad input never fails in either direction but turns into U+FFFD.
 */
#include "engine/core/Utf8.h"

namespace furrow {
namespace {

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

}  // namespace

// Each following byte adds six bits: for E2 82 AC the value goes from 0x2 to 0x82 to 0x20AC.
Utf8::Step Utf8::Next(std::string_view s, size_t at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    // The lead byte fixes the length and the range of the second byte; the narrowed ranges
    // are what shut out overlong forms (E0, F0), surrogates (ED) and values past U+10FFFF (F4).
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        if (lead == 0xE0) {
            low = 0xA0;
        } else if (lead == 0xED) {
            high = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;
        }
    } else {
        // A stray continuation byte, C0, C1 or anything from F5 up cannot lead, and is skipped
        // alone.
        return {};
    }
    for (size_t k = 1; k < length; ++k) {
        if (at + k >= s.size()) {
            return {kReplacement, k};
        }
        const auto b = static_cast<unsigned char>(s[at + k]);
        const bool inRange = k == 1 ? (b >= low && b <= high) : IsContinuation(b);
        if (!inRange) {
            // The offending byte is not consumed: E2 41 gives U+FFFD with length 1, and 41 is then
            // read as a letter.
            return {kReplacement, k};
        }
        c = (c << 6) | (b & 0x3F);
    }
    return {c, length};
}

std::u32string Utf8::Decode(std::string_view s) {
    std::u32string out;
    // Each step uses at least one byte, so this is enough room and the loop ends.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const Step step = Next(s, i);
        out.push_back(step.c);
        i += step.length;
    }
    return out;
}

void Utf8::Append(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = kReplacement;
    }
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace furrow
