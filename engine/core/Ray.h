#pragma once
// A half-line in world space, as picked from the screen or cast by physics queries.

#include "engine/core/Math.h"

namespace furrow {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length when built by the engine

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace furrow
