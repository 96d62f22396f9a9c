#pragma once
// Object tags the game sets in one place and tests in another.

#include <string_view>

namespace furrow {

struct Tags {
    // Every vehicle the player may drive: zones and checkpoints count its arrival.
    static constexpr std::string_view Player = "Player";
};

}  // namespace furrow
