/*
 * Builds a ray test that looks up the current physics world at each call instead of holding on to
 * one.
 */
#include "engine/services/ObstacleProbe.h"

#include "engine/physics/PhysicsWorld.h"

namespace furrow {

std::function<bool(Vec3 from, Vec3 to)> SolidObstacleProbe(uint32_t layerMask) {
    return [layerMask](Vec3 from, Vec3 to) {
        PhysicsWorld* world = PhysicsWorld::Current();
        const Vec3 d = to - from;
        const float length = d.Length();
        RaycastHit hit;
        // This order skips the division for a near-zero step.
        return world && length > 1e-5f &&
               world->Raycast(from, d / length, length, layerMask, hit, TriggerQuery::Ignore);
    };
}

}  // namespace furrow
