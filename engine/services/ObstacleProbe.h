#pragma once
// Lets vehicles stop against solid scenery: a ray along the step they are about to take,
// against the solid colliders on the given layers (triggers never block).

#include <cstdint>
#include <functional>

#include "engine/core/Math.h"

namespace furrow {

std::function<bool(Vec3 from, Vec3 to)> SolidObstacleProbe(uint32_t layerMask);

}  // namespace furrow
