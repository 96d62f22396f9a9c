#pragma once
// Animator bool parameters that the art's controllers declare and the game's scripts set or
// read.

#include <string_view>

namespace furrow {

struct AnimatorParameters {
    // The attention pulse of a guidance marker.
    static constexpr std::string_view ScaleInOut = "ScaleInOut";
    // The tutorial's gate stands open.
    static constexpr std::string_view open = "open";
};

}  // namespace furrow
