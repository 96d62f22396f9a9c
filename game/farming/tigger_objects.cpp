#include "game/farming/tigger_objects.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/ui/ScalePulse.h"
#include "game/farming/FarmingMachinery.h"

namespace furrow {

namespace {
void SetPulse(const Ref<SceneObject>& control, bool on) {
    SceneObject* o = control.Get();
    if (ScalePulse* pulse = o ? o->GetComponent<ScalePulse>() : nullptr) {
        pulse->SetEnabled(on);
    }
}
}  // namespace

void tigger_objects::OnStart() {
    checkMachine = false;
    connects = false;
    machineStarts = false;
}

void tigger_objects::OnUpdate() {
    // A machine can stop without a press (put down while working): the prompt goes with it.
    if (const FarmingMachinery* machine = GetComponent<FarmingMachinery>()) {
        FollowMachine(machine->isReady);
    }
    if (_connectPlaces.empty()) {
        return;
    }
    std::erase_if(_connectPlaces,
                  [](const Ref<Collider>& c) { return !c.IsAlive() || !c->isActiveAndEnabled(); });
    if (_connectPlaces.empty()) {
        SetPulse(connectButton, false);
    }
}

void tigger_objects::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("connect")) {
        Log::Info("enter");
        SetPulse(connectButton, true);
        _connectPlaces.emplace_back(&other);
    }
    if (other.CompareTag("startMachine") && !machineStarts) {
        SetPulse(startMachineButton, true);
    }
    // Ignored while checkMachine is set, so a started machine stays started until strtMachine is
    // pressed again.
    if (other.CompareTag("offMachine") && !checkMachine) {
        SetPulse(startMachineButton, false);
        machineStarts = false;
    }
}

void tigger_objects::OnTriggerExit(Collider& other) {
    if (other.CompareTag("connect")) {
        Log::Info("exit");
        SetPulse(connectButton, false);
        std::erase_if(_connectPlaces, [&](const Ref<Collider>& c) { return c.Get() == &other; });
    }
}

void tigger_objects::strtMachine() {
    // The prompt follows what the press did: a press that started nothing (the trolley, the
    // bare tractor) leaves it as it was instead of turning it off for a machine never started.
    if (const FarmingMachinery* machine = GetComponent<FarmingMachinery>()) {
        FollowMachine(machine->isReady);
        return;
    }
    FollowMachine(!checkMachine);
}

void tigger_objects::FollowMachine(bool started) {
    if (started == checkMachine) {
        return;
    }
    if (started) {
        SetPulse(startMachineButton, false);
    }
    machineStarts = started;
    checkMachine = started;
}

void tigger_objects::connecting() {}

void tigger_objects::checkAnimation() {}

}  // namespace furrow
