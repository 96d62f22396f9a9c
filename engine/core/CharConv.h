#pragma once
// Floating-point numbers to and from text as std::to_chars / std::from_chars do it: the
// shortest text that reads back as the same number, with no locale. Where the standard
// library has them (the desktop) these are those calls; where it lacks the floating-point
// overloads (the web build's libc++ 13) a portable version gives the same text.

#include <charconv>
#include <system_error>

namespace furrow {

std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
// Plain decimal or exponent form as from_chars reads it: no leading space, '+' or hex.
std::from_chars_result FromChars(const char* first, const char* last, float& value);

// The portable versions, always built, so the desktop tests can hold them to the standard's.
namespace portable {
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
}  // namespace portable

}  // namespace furrow
