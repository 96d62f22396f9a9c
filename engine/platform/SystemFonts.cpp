/*
 * Picks font files from the system, either by asking fontconfig for its best sans face or by
 * checking a fixed list of paths. The fontconfig route builds a pattern, lets the configuration
 * and the defaults complete it, matches it, then checks the answer, because fontconfig returns its
 * nearest face even when that face misses the request. An empty string or an empty list means
 * nothing suitable was found.
 */
#include "engine/platform/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/platform/FontFace.h"

namespace furrow {
namespace {

struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

const FcChar8* Chars(const char* s) {
    return reinterpret_cast<const FcChar8*>(s);
}

}  // namespace

// The config is declared before the patterns, so it is destroyed after them.
std::string FindSystemSansFont(bool bold) {
    // A configuration of our own, freed afterwards, rather than the library's global one.
    const Config config(FcInitLoadConfigAndFonts());
    const Pattern pattern(FcPatternCreate());
    if (!config || !pattern) {
        return {};
    }
    FcPatternAddString(pattern.get(), FC_FAMILY, Chars("sans-serif"));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Both substitutions must run before FcFontMatch: the first applies the configuration's rules,
    // such as which families stand for sans-serif, and the second fills in properties still unset.
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(config.get(), pattern.get(), &result));
    if (!match || result != FcResultMatch) {
        return {};
    }
    FcChar8* file = nullptr;
    FcChar8* format = nullptr;
    FcBool scalable = FcFalse;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    // The string belongs to the match pattern and is not freed here; the return at the end copies
    // it before the pattern is destroyed.
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) {
        return {};
    }
    // These results go unchecked because the starting values decide: a face without a scalable
    // flag is refused, one without an index counts as the first, and one without a weight counts
    // as regular.
    FcPatternGetBool(match.get(), FC_SCALABLE, 0, &scalable);
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
    // The rasteriser reads TrueType outlines, and only the first face of a collection.
    const bool trueType =
        FcPatternGetString(match.get(), FC_FONTFORMAT, 0, &format) == FcResultMatch && format &&
        std::string_view(reinterpret_cast<const char*>(format)) == "TrueType";
    // A bold request answered with a regular face (weight 80, below demibold's 180) is refused, so
    // the caller never takes a regular file for a bold one.
    if (!scalable || !trueType || index != 0 || (bold && weight < FC_WEIGHT_DEMIBOLD)) {
        return {};
    }
    return reinterpret_cast<const char*>(file);
}

std::vector<FontCandidate> KnownFontPlaces() {
    const FontCandidate places[] = {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
         "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
        {"/usr/share/fonts/TTF/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf"},
        {"/usr/share/fonts/dejavu/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"},
        {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
         "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"},
        {"/usr/share/fonts/truetype/freefont/FreeSans.ttf",
         "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf"},
    };
    std::vector<FontCandidate> out;
    // A missing alternative is not worth a line in the log.
    for (const FontCandidate& c : places) {
        std::error_code ec;
        // The error_code overload reports a missing or unreadable path as false instead of
        // throwing. Only the regular file is tested, so a listed bold path may not exist.
        if (std::filesystem::is_regular_file(c.regular, ec)) {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace furrow
