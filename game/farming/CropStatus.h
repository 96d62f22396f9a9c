#pragma once

#include <cstdint>

namespace furrow {

// The stage a field is in, which is also the work it waits for.
enum class CropStatus : int32_t {
    Plained = 0,
    Plowed = 1,
    SowedSeeds = 2,
    Waterd = 3,
    Pesticide_Sprayed = 4,
    Riped = 5,
    Cultivated = 6,
};

}  // namespace furrow
