#pragma once
// Zombie_Roar: a settings asset with how far a character's roar carries and its sounds.

#include <memory>

#include "game/common/Zombie_Sounds.h"

namespace furrow {

struct Zombie_Roar {
    float radiusMaxLimit = 0;
    float radiusMaxLimitMargin = 0;
    std::shared_ptr<const Zombie_Sounds> _roarSounds;
};

}  // namespace furrow
