#pragma once
// One latched frame of the input feed, as plain data: everything a reader of the feed can
// see in that frame. A recorder keeps one per step; a replay puts it back in place of the
// live frame. Only what is set is listed (a name missing reads released and 0).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Touch.h"

namespace furrow {

struct LatchedInput {
    // held, down and up of a button-like control, as bits.
    static constexpr std::uint8_t kHeld = 1;
    static constexpr std::uint8_t kDown = 2;
    static constexpr std::uint8_t kUp = 4;
    // A button set to toggle: latched on by its last press (it reads held until the next).
    static constexpr std::uint8_t kToggledOn = 8;

    struct Named {
        std::string name;
        std::uint8_t flags = 0;
        bool operator==(const Named&) const = default;
    };
    struct Level {
        std::string name;
        float value = 0;
        bool operator==(const Level&) const = default;
    };
    struct Coded {
        int code = 0;  // a Key, a mouse button or a PadButton, by number
        std::uint8_t flags = 0;
        bool operator==(const Coded&) const = default;
    };

    std::vector<Named> buttons;  // in name order
    std::vector<Level> axes;     // in name order
    std::vector<Coded> keys;     // in key order
    std::vector<Coded> mouseButtons;
    std::vector<Coded> padButtons;
    Vec2 pointer;
    std::vector<Touch> touches;

    bool operator==(const LatchedInput&) const = default;
};

}  // namespace furrow
