#pragma once
// ChangeTexture: feeds the point where its object touches the surface below into a
// material's "Hitpoint", so the ground can show where a machine works. Each frame it casts a
// ray 10 units down the object's own negative up axis; with no material set it adopts the
// hit object's (its renderer's own copy) and writes nothing that frame. A hit object with no
// renderer or material leaves it unset, to be tried again at the next hit.

#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

namespace furrow {

class Material;

class ChangeTexture : public Component {
public:
    static constexpr const char* kHitpoint = "Hitpoint";
    static constexpr float kReach = 10;

    std::shared_ptr<Material> _material;
    RaycastHit hitInfo;

    void OnUpdate() override;
};

}  // namespace furrow
