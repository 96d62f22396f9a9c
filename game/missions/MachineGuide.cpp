#include "game/missions/MachineGuide.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/vehicle/VehicleController.h"
#include "game/farming/FarmingMachinery.h"
#include "game/farming/FarmingMachineryPart.h"
#include "game/farming/FarmingTrigger.h"
#include "game/farming/Field_Manager.h"
#include "game/hud/DirectionalArrow.h"

namespace furrow {

namespace {

bool Lit(const FarmingMachineryPart& m) {
    return m.object().activeInHierarchy() && m._particle.IsAlive() &&
           m._particle->activeInHierarchy();
}

bool Driven(const FarmingMachinery& m) {
    const auto* car = m.GetComponent<VehicleController>();
    return car && car->canControl;
}

// Whether `at` lies over the field's tiles or within `margin` of them, on the ground plane.
bool OnField(const Field_Manager& field, Vec3 at, float margin) {
    const Transform& t = field.transform();
    const Vec3 local = t.InverseTransformPoint(at);
    float x = 0;
    float z = 0;
    for (const Transform* tile : t.children()) {
        x = std::max(x, std::fabs(tile->localPosition().x));
        z = std::max(z, std::fabs(tile->localPosition().z));
    }
    // A tile reaches half its size beyond its centre; the tiles are about 2 m.
    return std::fabs(local.x) <= x + 1 + margin && std::fabs(local.z) <= z + 1 + margin;
}

}  // namespace

FarmingMachineryPart* MachineGuide::guiding() const {
    SceneObject* o = _guiding.Get();
    return o ? o->GetComponent<FarmingMachineryPart>() : nullptr;
}

FarmingMachineryPart* MachineGuide::MachineToFetch() {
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
    FarmingMachineryPart* wanted = _latest.Get();
    if (wanted && (!Lit(*wanted) || !t || !Driven(*t) || t->isMounted)) {
        return nullptr;
    }
    return wanted;
}

Field_Manager* MachineGuide::FieldToWork() const {
    const FarmingMachinery* driven = nullptr;
    for (const Ref<FarmingMachinery>& v : vehicles) {
        if (v && v->object().activeInHierarchy() && Driven(*v)) {
            driven = v.Get();
        }
    }
    // The bare tractor works nothing: it is sent to a machine first.
    if (!driven || driven->_machineType == MachineType::Tractor) {
        return nullptr;
    }
    const Vec3 at = driven->transform().position();
    for (const Ref<Field_Manager>& f : fields) {
        Field_Manager* field = f.Get();
        if (!field || !field->object().activeInHierarchy() || field->CurrentProgress >= 100 ||
            !MachineWorksField(driven->_machineType, *field)) {
            continue;
        }
        // On it, the player needs no arrow; the field's own look shows what is left.
        return OnField(*field, at, onFieldMargin) ? nullptr : field;
    }
    return nullptr;
}

void MachineGuide::OnUpdate() {
    DirectionalArrow* a = arrow.Get();
    if (!a) {
        return;
    }
    SceneObject* wanted = nullptr;
    if (FarmingMachineryPart* machine = MachineToFetch()) {
        wanted = &machine->object();
    } else if (Field_Manager* field = FieldToWork()) {
        wanted = &field->object();
    }
    SceneObject* current = _guiding.Get();
    if (current && (!a->object().activeSelf() || a->target.Get() != current)) {
        // The level took the arrow over (or put it away) since.
        _guiding = nullptr;
        current = nullptr;
    }
    if (current && current != wanted) {
        _guiding = nullptr;
        a->target = nullptr;
        a->object().SetActive(false);
    }
    if (wanted && !_guiding.Get() && !a->object().activeSelf()) {
        a->UpdateTarget(&wanted->transform());
        _guiding = wanted;
    }
}

}  // namespace furrow
