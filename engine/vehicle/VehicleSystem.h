#pragma once
// VehicleSystem: steps every enabled VehicleController once per frame, before any component
// updates, over the frame's game time in sub-steps of at most 1/60 s, in the order they
// were enabled. Stepping with the frame (not the 0.02 s physics step) keeps driving smooth
// at any frame rate; the physics step then sees where the vehicles are. Add it once:
// engine.AddSystem(std::make_unique<VehicleSystem>()). Vehicles sign themselves in and out as they
// are enabled and disabled.

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace furrow {

class VehicleController;

class VehicleSystem : public EngineSystem {
public:
    // The system of the running engine, or nullptr.
    static VehicleSystem* Find();

    void Add(VehicleController& vehicle);
    void Remove(VehicleController& vehicle);
    int vehicleCount() const;

    void OnFrameBegin() override;
    void StepAll(float dt);

private:
    std::vector<Ref<VehicleController>> _vehicles;
};

}  // namespace furrow
