#pragma once

#include <cstdint>

namespace furrow {

// The crop of a field; decides which harvester can take it in.
enum class FarmType : int32_t {
    Wheat = 0,
    Corn = 1,
};

}  // namespace furrow
