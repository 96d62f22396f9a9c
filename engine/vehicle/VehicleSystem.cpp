#include "engine/vehicle/VehicleSystem.h"

#include <algorithm>

#include "engine/vehicle/VehicleController.h"

namespace furrow {

VehicleSystem* VehicleSystem::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<VehicleSystem>() : nullptr;
}

void VehicleSystem::Add(VehicleController& vehicle) {
    Ref<VehicleController> ref(vehicle);
    if (std::find(_vehicles.begin(), _vehicles.end(), ref) == _vehicles.end()) {
        _vehicles.push_back(ref);
    }
}

void VehicleSystem::Remove(VehicleController& vehicle) {
    Ref<VehicleController> ref(vehicle);
    std::erase(_vehicles, ref);
}

int VehicleSystem::vehicleCount() const {
    return static_cast<int>(std::count_if(_vehicles.begin(), _vehicles.end(),
                                          [](const auto& v) { return v.IsAlive(); }));
}

void VehicleSystem::OnFixedStep(float dt) {
    std::erase_if(_vehicles, [](const auto& v) { return !v.IsAlive(); });
    // By index: a ground probe may run game code that enables another vehicle.
    for (size_t i = 0; i < _vehicles.size(); ++i) {
        if (VehicleController* v = _vehicles[i].Get()) {
            v->Step(dt);
        }
    }
}

}  // namespace furrow
