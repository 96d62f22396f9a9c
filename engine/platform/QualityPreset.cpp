#include "engine/platform/QualityPreset.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace furrow {

bool IsSoftwareRasteriser(std::string_view glRenderer) {
    std::string name(glRenderer);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Mesa's CPU drivers, Google's, and the generic names drivers give a CPU fallback.
    constexpr std::array<std::string_view, 5> kSoftware = {"llvmpipe", "softpipe", "swiftshader",
                                                           "software rasterizer", "swr"};
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&](std::string_view s) { return name.find(s) != std::string::npos; });
}

}  // namespace furrow
