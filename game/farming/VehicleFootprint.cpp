/*
 * Rebuilds the vehicle's overhangs and width from its active parts on every run, so a part that
 * goes inactive stops counting.
 */
#include "game/farming/VehicleFootprint.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/vehicle/VehicleController.h"

namespace furrow {

void VehicleFootprint::Apply() {
    VehicleController* v = vehicle.Get();
    if (!v) {
        return;
    }
    const float half = v->length * 0.5f;
    float front = half;
    float rear = half;
    float width = bodyWidth;
    for (const Part& p : parts) {
        const SceneObject* o = p.object.Get();
        if (!o || !o->activeInHierarchy()) {
            continue;
        }
        if (p.front >= 0) {
            front = std::max(front, p.front);
        } else {
            rear = std::max(rear, -p.front);
        }
        width = std::max(width, p.width);
    }
    // Both reaches start at half the length, so no overhang is negative: length 4 with a part at
    // -5 gives rear 5 - 2 = 3, front 0.
    v->frontOverhang = front - half;
    v->rearOverhang = rear - half;
    v->width = width;
}

}  // namespace furrow
