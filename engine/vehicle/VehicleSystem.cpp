/*
 * Splits each frame's time into equal sub-steps and runs all living vehicles through one sub-step
 * before the next begins. Vehicles add and remove themselves through Find(), which gives nullptr
 * while no engine runs. The list holds references that can outlive their vehicle, so dead entries
 * are dropped before each pass.
 */
#include "engine/vehicle/VehicleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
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

void VehicleSystem::OnFrameBegin() {
    constexpr float kMaxStep = 1.0f / 60.0f;
    const float dt = Time::deltaTime;
    if (dt <= 0) {
        return;
    }
    // 0.02 s gives 1.2, so two steps of 0.01 s. The small subtraction keeps rounding from
    // splitting a frame of 1/60 s in two.
    const int steps = std::max(1, static_cast<int>(std::ceil(dt / kMaxStep - 1e-4f)));
    for (int i = 0; i < steps; ++i) {
        StepAll(dt / static_cast<float>(steps));
    }
}

void VehicleSystem::StepAll(float dt) {
    std::erase_if(_vehicles, [](const auto& v) { return !v.IsAlive(); });
    // By index: a ground probe may run game code that enables another vehicle.
    for (size_t i = 0; i < _vehicles.size(); ++i) {
        if (VehicleController* v = _vehicles[i].Get()) {
            v->Step(dt);
        }
    }
}

}  // namespace furrow
