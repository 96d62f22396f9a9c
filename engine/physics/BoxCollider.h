#pragma once
// BoxCollider: a box given by its centre and size in the object's local space. Crop tiles,
// working zones, hitch zones and objective zones are box triggers.

#include "engine/physics/Collider.h"

namespace furrow {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(Vec3 center, Vec3 size, bool trigger);

    Vec3 center() const { return _center; }
    void SetCenter(Vec3 value);
    Vec3 size() const { return _size; }
    void SetSize(Vec3 value);

protected:
    OrientedBox ComputeWorldBox() const override;

private:
    Vec3 _center{};
    Vec3 _size{1, 1, 1};
};

}  // namespace furrow
