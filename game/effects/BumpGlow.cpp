/*
 * Chains a new function onto the vehicle's obstacle probe: it asks the earlier probe, starts the
 * outline when the way is blocked, and returns the answer unchanged, so the vehicle's collisions
 * behave as before.
 */
#include "game/effects/BumpGlow.h"

#include <memory>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/ObstacleProbe.h"
#include "engine/vehicle/VehicleController.h"
#include "game/effects/OutlineOnHit.h"

namespace furrow {

OutlineOnHit& AddBumpGlow(VehicleController& vehicle, MeshRenderer& body, uint32_t obstacleLayers) {
    if (const std::shared_ptr<Material>& shared = body.sharedMaterial()) {
        body.SetSharedMaterial(std::make_shared<Material>(*shared));
    }
    auto& glow = vehicle.object().AddComponent<OutlineOnHit>();
    glow.bodyparts = {&body};
    // The probe stored on the vehicle can outlast the glow component, so it holds a Ref and checks
    // it at each call.
    Ref<OutlineOnHit> target(&glow);
    // A probe the vehicle already has is kept: the glow only listens to it.
    auto probe = vehicle.obstacleProbe ? vehicle.obstacleProbe : SolidObstacleProbe(obstacleLayers);
    vehicle.obstacleProbe = [probe = std::move(probe), target](Vec3 from, Vec3 to) {
        const bool blocked = probe(from, to);
        if (OutlineOnHit* g = target.Get(); blocked && g && g->isActiveAndEnabled()) {
            g->ShowOutLine();
        }
        return blocked;
    };
    return glow;
}

}  // namespace furrow
