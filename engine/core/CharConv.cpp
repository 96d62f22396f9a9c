/*
 * Turns floating-point numbers into their shortest round-trip text and parses floats back, with
 * either the standard calls or a portable build on printf and strtod. When writing, the number is
 * reduced to bare digits and a decimal exponent, laid out in both plain and exponent form, and the
 * shorter is copied to the caller's range. When reading, input that strtof would accept too freely
 * is screened first, then its result is mapped to from_chars error codes. The functions at the end
 * choose between the two at compile time.
 */
#include "engine/core/CharConv.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace furrow {
namespace portable {
namespace {

// Parses at the precision of T: 0.1f prints as 1e-01, which equals it only when read as a float,
// not as a double.
template <typename T>
T ReadBack(const char* text) {
    if constexpr (sizeof(T) == sizeof(float)) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

// The fewest significant digits that read back as `value` (positive, finite), and the
// decimal exponent of the first one.
template <typename T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
    // 9 digits for a float and 17 for a double are enough to identify any value, so the last pass
    // can stop without a match.
    constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    char text[64];
    for (int precision = 1; precision <= kMaxDigits; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
        if (ReadBack<T>(text) == value || precision == kMaxDigits) {
            break;
        }
    }
    // The text looks like 1.235e+02: what precedes the e gives digits 1235, what follows gives
    // exponent 2.
    const char* e = std::strchr(text, 'e');
    exponent = std::atoi(e + 1);
    digits.clear();
    for (const char* c = text; c != e; ++c) {
        if (*c != '.') {
            digits += *c;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
}

std::string Fixed(const std::string& digits, int exponent) {
    const int count = static_cast<int>(digits.size());
    if (exponent >= count - 1) {
        // Digits 12 with exponent 3 need 3 - 2 + 1 = 2 zeros, giving 1200.
        const int zeros = exponent - count + 1;
        return digits + std::string(static_cast<std::size_t>(zeros), '0');
    }
    if (exponent >= 0) {
        // Digits 1235 with exponent 2 split after three, giving 123.5.
        const int whole = exponent + 1;
        const auto split = static_cast<std::size_t>(whole);
        return digits.substr(0, split) + "." + digits.substr(split);
    }
    // Digits 125 with exponent -3 take two zeros after the point, giving 0.00125.
    const int zeros = -exponent - 1;
    return "0." + std::string(static_cast<std::size_t>(zeros), '0') + digits;
}

std::string Scientific(const std::string& digits, int exponent) {
    std::string out(1, digits.front());
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1);
    }
    char tail[16];
    // The exponent has a sign and at least two digits, which counts in the length comparison:
    // 100000 loses to 1e+05, while 10000 ties with 1e+04 and stays plain.
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + tail;
}

template <typename T>
std::to_chars_result Write(char* first, char* last, T value) {
    std::string text;
    // NaN, infinity and zero are settled first because ShortestDigits needs a positive finite
    // value. Negative zero equals 0, so only signbit can tell it apart.
    if (std::isnan(value)) {
        text = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-inf" : "inf";
    } else if (value == 0) {
        text = std::signbit(value) ? "-0" : "0";
    } else {
        std::string digits;
        int exponent = 0;
        ShortestDigits(std::fabs(value), digits, exponent);
        std::string fixed = Fixed(digits, exponent);
        std::string scientific = Scientific(digits, exponent);
        // The plain form wins a tie, as the standard's shortest round trip chooses.
        text = (value < 0 ? "-" : "") + (fixed.size() <= scientific.size() ? fixed : scientific);
    }
    // Text that doesn't fit leaves the buffer untouched. On success no terminating null is
    // written; the returned pointer marks the end.
    if (static_cast<std::ptrdiff_t>(text.size()) > last - first) {
        return {last, std::errc::value_too_large};
    }
    std::copy(text.begin(), text.end(), first);
    return {first + text.size(), std::errc()};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, double value) {
    return Write(first, last, value);
}

std::to_chars_result ToChars(char* first, char* last, float value) {
    return Write(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    const char* p = first;
    if (p != last && *p == '-') {
        ++p;
    }
    // strtof takes more than from_chars does: leading space and a '+' are refused, and of
    // "0x1" only the "0" is a number.
    if (p == last || *p == '+' || *p == ' ' || (*p >= '\t' && *p <= '\r')) {
        return {first, std::errc::invalid_argument};
    }
    const bool hex = last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    // The copy gives strtof a terminated string and keeps any minus sign. For 0x1 it holds just 0,
    // so one character is consumed.
    const std::string text(first, hex ? p + 1 : last);
    char* end = nullptr;
    errno = 0;
    const float parsed = std::strtof(text.c_str(), &end);
    const auto used = end - text.c_str();
    if (used == 0) {
        return {first, std::errc::invalid_argument};
    }
    // ERANGE can also accompany a tiny nonzero result, which is still accepted; only overflow to
    // infinity or underflow to zero is an error. `value` is assigned on success alone.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) {
        return {first + used, std::errc::result_out_of_range};
    }
    value = parsed;
    return {first + used, std::errc()};
}

}  // namespace portable

#if defined(__cpp_lib_to_chars)
std::to_chars_result ToChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
#else
std::to_chars_result ToChars(char* first, char* last, double value) {
    return portable::ToChars(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, float value) {
    return portable::ToChars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return portable::FromChars(first, last, value);
}
#endif

}  // namespace furrow
