// A page has no system fonts to look through: the game's own face comes with the page's
// data, in the asset folder.
#include "engine/platform/FontFace.h"
#include "engine/platform/SystemFonts.h"

namespace furrow {

std::string FindSystemSansFont(bool) {
    return {};
}

std::vector<FontCandidate> KnownFontPlaces() {
    return {};
}

}  // namespace furrow
