#include "game/missions/MachineGuide.h"

#include "engine/core/SceneObject.h"
#include "engine/vehicle/VehicleController.h"
#include "game/farming/FarmingMachinery.h"
#include "game/farming/FarmingMachineryPart.h"
#include "game/hud/DirectionalArrow.h"

namespace furrow {

namespace {

bool Lit(const FarmingMachineryPart& m) {
    return m.object().activeInHierarchy() && m._particle.IsAlive() &&
           m._particle->activeInHierarchy();
}

}  // namespace

void MachineGuide::OnUpdate() {
    DirectionalArrow* a = arrow.Get();
    if (!a) {
        return;
    }
    _wasLit.resize(machines.size(), false);
    for (size_t i = 0; i < machines.size(); ++i) {
        FarmingMachineryPart* m = machines[i].Get();
        const bool lit = m && Lit(*m);
        if (lit && !_wasLit[i]) {
            _latest = m;
        }
        _wasLit[i] = lit;
    }
    FarmingMachinery* t = tractor.Get();
    const VehicleController* driven = t ? t->GetComponent<VehicleController>() : nullptr;
    FarmingMachineryPart* wanted = _latest.Get();
    if (wanted && (!Lit(*wanted) || !driven || !driven->canControl || t->isMounted)) {
        wanted = nullptr;
    }
    FarmingMachineryPart* current = _guiding.Get();
    const bool arrowShown = a->object().activeSelf();
    if (current && (!arrowShown || a->target.Get() != &current->object())) {
        // The level took the arrow over (or put it away) since.
        _guiding = nullptr;
        current = nullptr;
    }
    if (current && current != wanted) {
        _guiding = nullptr;
        a->target = nullptr;
        a->object().SetActive(false);
    }
    if (wanted && !_guiding.Get() && !arrowShown) {
        a->UpdateTarget(&wanted->transform());
        _guiding = wanted;
    }
}

}  // namespace furrow
