/*
 * Answers geometric questions about a rotated box: its enclosing bounds, whether it holds a point,
 * whether it meets another box and where a ray enters it. Points and rays are brought into the
 * box's own frame, where the box is a plain interval on each axis. The overlap test instead
 * projects both boxes onto fifteen candidate axes and stops at the first that separates them.
 */
#include "engine/physics/OrientedBox.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace furrow {

namespace {
float Component(Vec3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
}  // namespace

Vec3 OrientedBox::Axis(int i) const {
    return rotation * (i == 0 ? Vec3::Right() : (i == 1 ? Vec3::Up() : Vec3::Forward()));
}

Bounds OrientedBox::AxisAlignedBounds() const {
    // Each world extent sums what the three half axes contribute to it. A box of half extents 1
    // turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x.
    const Vec3 a0 = Axis(0) * halfExtents.x;
    const Vec3 a1 = Axis(1) * halfExtents.y;
    const Vec3 a2 = Axis(2) * halfExtents.z;
    const Vec3 e{std::fabs(a0.x) + std::fabs(a1.x) + std::fabs(a2.x),
                 std::fabs(a0.y) + std::fabs(a1.y) + std::fabs(a2.y),
                 std::fabs(a0.z) + std::fabs(a1.z) + std::fabs(a2.z)};
    return {center, e};
}

bool OrientedBox::Contains(Vec3 point) const {
    const Vec3 local = rotation.Inverse() * (point - center);
    return std::fabs(local.x) <= halfExtents.x && std::fabs(local.y) <= halfExtents.y &&
           std::fabs(local.z) <= halfExtents.z;
}

bool OrientedBox::Overlaps(const OrientedBox& other) const {
    // Everything is expressed in this box's frame: R[i][j] = a_i . b_j.
    const Vec3 a[3] = {Axis(0), Axis(1), Axis(2)};
    const Vec3 b[3] = {other.Axis(0), other.Axis(1), other.Axis(2)};
    const float ea[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    const float eb[3] = {other.halfExtents.x, other.halfExtents.y, other.halfExtents.z};
    // The epsilon keeps near-parallel edges, whose cross product is almost null, from
    // reporting a separation that is only rounding noise.
    constexpr float kEpsilon = 1e-6f;
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Both sets of axes have unit length, so an entry is the cosine between them, and the
            // absolute values give the projected radius of a box.
            r[i][j] = Dot(a[i], b[j]);
            absR[i][j] = std::fabs(r[i][j]) + kEpsilon;
        }
    }
    const Vec3 d = other.center - center;
    const float t[3] = {Dot(d, a[0]), Dot(d, a[1]), Dot(d, a[2])};

    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        // The strict comparison lets touching boxes pass as overlapping: half extents 1 and 1 at
        // distance 2 are not separated.
        if (std::fabs(t[i]) > ea[i] + rb) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        // The centre offset is known along this box's axes; the matrix column turns it into the
        // offset along the other box's axis j.
        const float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(dist) > ra + eb[j]) {
            return false;
        }
    }
    // The nine axes a_i x b_j separate boxes that meet edge to edge.
    for (int i = 0; i < 3; ++i) {
        // A box's extent along its own axis i adds nothing on a cross product with that axis, so
        // the two remaining axes make up its radius.
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(dist) > ra + rb) {
                return false;
            }
        }
    }
    return true;
}

bool OrientedBox::Raycast(Vec3 origin, Vec3 direction, float maxDistance, float& distance,
                          Vec3& normal) const {
    const Quat toLocal = rotation.Inverse();
    const Vec3 o = toLocal * (origin - center);
    const Vec3 dir = toLocal * direction;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        const float oi = Component(o, i);
        const float di = Component(dir, i);
        const float h = Component(halfExtents, i);
        // A ray parallel to this pair of faces never crosses them: it misses if it starts outside
        // them, otherwise the other axes decide.
        if (std::fabs(di) < 1e-12f) {
            if (std::fabs(oi) > h) {
                return false;
            }
            continue;
        }
        // Distances to the two face planes. From x = -5 along +x at a half extent of 1 they are 4
        // and 6, so the ray enters at 4 with normal -x.
        float t0 = (-h - oi) / di;
        float t1 = (h - oi) / di;
        float sign = -1;  // entering through the face on the negative side
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        // The ray is inside the box once it has passed the last entry plane, and that plane's axis
        // gives the normal.
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        leave = std::min(leave, t1);
        if (enter > leave) {
            return false;
        }
    }
    // A negative entry means the box lies behind the origin or around it; a start exactly on the
    // entry face counts as a hit at distance 0.
    if (enterAxis < 0 || enter < 0 || enter > maxDistance) {
        return false;
    }
    distance = enter;
    const Vec3 localNormal{enterAxis == 0 ? enterSign : 0, enterAxis == 1 ? enterSign : 0,
                           enterAxis == 2 ? enterSign : 0};
    normal = rotation * localNormal;
    return true;
}

}  // namespace furrow
