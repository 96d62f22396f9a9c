#pragma once
// Animator bool parameters that the art's controllers declare and the game's scripts set or
// read.

#include <string_view>

namespace furrow {

struct AnimatorParameters {
    // The attention pulse of a guidance marker.
    static constexpr std::string_view ScaleInOut = "ScaleInOut";
    // A shown guidance marker holds still instead of pulsing (the player asked for less
    // motion).
    static constexpr std::string_view Calm = "Calm";
    // The tutorial's gate stands open.
    static constexpr std::string_view open = "open";
};

}  // namespace furrow
