#pragma once
// The system's fonts, for a game whose own face is not installed: fontconfig's choice of a
// sans face, and the places distributions usually keep common ones.

#include <string>
#include <vector>

namespace furrow {

struct FontCandidate;

// The file of the scalable TrueType sans face fontconfig prefers, regular or bold; empty when
// it names none (no configuration, no such face, or only a regular face standing in for bold).
std::string FindSystemSansFont(bool bold);

// DejaVu Sans where Debian, Arch and Fedora keep it, then Liberation Sans and FreeSans: only
// those whose regular face exists.
std::vector<FontCandidate> KnownFontPlaces();

}  // namespace furrow
