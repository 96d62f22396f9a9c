#pragma once
// VehicleSystem: steps every enabled VehicleController on the engine's fixed steps, in the
// order they were enabled. Add it once: engine.AddSystem(std::make_unique<VehicleSystem>()).
// Vehicles sign themselves in and out as they are enabled and disabled.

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

    void OnFixedStep(float dt) override;

private:
    std::vector<Ref<VehicleController>> _vehicles;
};

}  // namespace furrow
