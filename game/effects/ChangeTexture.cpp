/*
 * Casts a ray from the object each update and passes the hit point on to a material. The material
 * is kept once set, so later hits write to it even when the ray has moved on to another object.
 */
#include "game/effects/ChangeTexture.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace furrow {

namespace {

#ifndef NDEBUG
// Compiled under the same condition as its only caller, so release builds hold no unused function.
std::string Describe(Vec3 p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
           ")";
}
#endif

}  // namespace

void ChangeTexture::OnUpdate() {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) {
        return;
    }
    const Transform& t = transform();
    // Cleared before the cast, so the last update's hit is not carried into this one.
    hitInfo = {};
    if (!world->Raycast(t.position(), -t.up(), kReach, PhysicsWorld::kAllLayers, hitInfo)) {
        return;
    }
    if (!_material) {
        auto* renderer = hitInfo.collider->object().GetComponent<MeshRenderer>();
        if (renderer && renderer->sharedMaterial()) {
            _material = renderer->material();
        }
        return;
    }
#ifndef NDEBUG
    // Every frame with a hit: useful while tuning a ground, noise in a release build.
    Log::Info("[effects] " + object().name() + ": contact point " + Describe(hitInfo.point));
#endif
    _material->SetVector(kHitpoint, {hitInfo.point.x, hitInfo.point.y, hitInfo.point.z, 0});
}

}  // namespace furrow
