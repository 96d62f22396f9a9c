/*
 * Keeps a box in local space and turns it into a world box through the object's transform; setters
 * pass on real changes only.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace furrow {

BoxCollider::BoxCollider(Vec3 center, Vec3 size, bool trigger) : _center(center), _size(size) {
    SetTrigger(trigger);
}

void BoxCollider::SetCenter(Vec3 value) {
    if (value == _center) {
        return;
    }
    _center = value;
    ShapeChanged();
}

void BoxCollider::SetSize(Vec3 value) {
    if (value == _size) {
        return;
    }
    _size = value;
    ShapeChanged();
}

OrientedBox BoxCollider::ComputeWorldBox() const {
    const Transform& t = transform();
    const Vec3 s = t.lossyScale();
    // The absolute value keeps a mirrored scale usable: scale -2 and size 3 give half extent 3.
    return {t.TransformPoint(_center),
            t.rotation(),
            {std::fabs(s.x * _size.x) * 0.5f, std::fabs(s.y * _size.y) * 0.5f,
             std::fabs(s.z * _size.z) * 0.5f}};
}

}  // namespace furrow
