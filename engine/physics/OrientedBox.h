#pragma once
// A box in world space: its centre, its rotation and half its size along each of its own
// axes. Colliders are tested with this exact shape; bounding boxes only find candidates.

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace furrow {

struct OrientedBox {
    Vec3 center;
    Quat rotation;
    Vec3 halfExtents;

    // The box's own axis `i` (0 = x, 1 = y, 2 = z) in world space.
    Vec3 Axis(int i) const;
    Bounds AxisAlignedBounds() const;
    bool Contains(Vec3 point) const;

    // Separating-axis test on closed boxes: boxes that only touch overlap.
    bool Overlaps(const OrientedBox& other) const;

    // Where a ray along the unit `direction` enters the box, no further than `maxDistance`.
    // A ray that starts inside the box is leaving it and does not hit it.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, float& distance,
                 Vec3& normal) const;

    bool operator==(const OrientedBox&) const = default;
};

}  // namespace furrow
