#pragma once
// VehicleFootprint: keeps a vehicle's obstacle footprint in step with the parts it carries.
// A harvester's header sticks out in front while it works, a hitched machine trails behind the
// tractor: while such a part is active, the vehicle's controller checks its path from the
// part's far end and across the part's width, so neither pokes through a fence.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {
class SceneObject;
class VehicleController;
}  // namespace furrow

namespace furrow {

class VehicleFootprint : public Component {
public:
    struct Part {
        Ref<SceneObject> object;
        float front = 0;  // m ahead of the vehicle's pivot its far end reaches (behind: < 0)
        float width = 0;
    };

    Ref<VehicleController> vehicle;
    float bodyWidth = 0;
    std::vector<Part> parts;

    // Also run once when the scene is built, so the first step already has the footprint.
    void Apply();

    void OnUpdate() override { Apply(); }
};

}  // namespace furrow
