#pragma once
// An axis-aligned box, as used for mesh extents and culling.

#include <cmath>

#include "engine/core/Math.h"

namespace furrow {

struct Bounds {
    Vec3 center;
    Vec3 extents;  // half the size on each axis

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }

    static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }

    bool Contains(Vec3 p) const {
        Vec3 d = p - center;
        return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y &&
               std::fabs(d.z) <= extents.z;
    }

    // The box around this one after `m` (rotations make it grow to stay axis-aligned).
    Bounds Transformed(const Mat4& m) const {
        Vec3 c = m.TransformPoint(center);
        Vec3 e;
        for (int row = 0; row < 3; ++row) {
            float r = std::fabs(m.At(row, 0)) * extents.x + std::fabs(m.At(row, 1)) * extents.y +
                      std::fabs(m.At(row, 2)) * extents.z;
            (row == 0 ? e.x : row == 1 ? e.y : e.z) = r;
        }
        return {c, e};
    }
};

}  // namespace furrow
