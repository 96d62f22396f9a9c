#include "game/farming/FarmingMachinery.h"

#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/ActionNames.h"
#include "engine/input/Input.h"
#include "engine/vehicle/VehicleController.h"
#include "game/hud/vHUDController.h"
#include "game/level/Level_Manager.h"

namespace furrow {

void FarmingMachinery::OnStart() {
    instance = this;
    _carController = GetComponent<VehicleController>();
}

// After every update: a parked machine hitches in its update, so by now this frame's
// "Mount" press has either hitched (and must not unhitch as well) or is free to unhitch,
// whichever order the components updated in.
void FarmingMachinery::OnAfterUpdate() {
    const VehicleController* car = _carController.Get();
    if (!car || !car->canControl) {
        return;
    }
    // A held game (a panel up, the level over) leaves "Mount" to the panel's controls.
    if (Time::timeScale > 0 && Input::GetButtonDown(ActionNames::Mount) && isMounted &&
        _switchedFrame != Time::frameCount) {
        Dismount_Machine();
    }
    if (vHUDController* hud = vHUDController::instance()) {
        hud->MachineReady(isReady);
        hud->MachineMounted(isMounted);
    }
}

void FarmingMachinery::SwitchMachines(MachineType _mType) {
    // Hitching while something is hitched is a swap: the old machine is put down first, so
    // neither machine is lost.
    if (isMounted) {
        Dismount_Machine();
    }
    // Stored only after the unhitching above, which reads _machineType to find the old machine.
    _machineType = _mType;
    if (MachineryEquipment* equipment = Equipment(_mType)) {
        equipment->Enable();
    }
    isMounted = true;
    // A hitch in frame 500 blocks the unhitch check for frame 500 only; a press in frame 501
    // unhitches.
    _switchedFrame = Time::frameCount;
}

void FarmingMachinery::Dismount_Machine() {
    for (MachineryEquipment* e : {&PlainingMachine, &PlowingMachine, &SeedingMachine,
                                  &SprayingMachine, &WateringMachine, &Trolly}) {
        e->Disable();
    }
    // A machine put down stops working: left started, the HUD would show it working with
    // nothing hitched and the next machine would need START twice.
    isReady = false;
    const MachineType old = _machineType;
    if (IsAttachable(old)) {
        const SceneObject* mounted = Equipment(old)->MainObject.Get();
        _machineType = MachineType::Tractor;
        const Level_Manager* level = Level_Manager::instance();
        const auto index = static_cast<size_t>(ToolIndex(old));
        SceneObject* parked =
            level && index < level->playerTools.size() ? level->playerTools[index].Get() : nullptr;
        if (parked && mounted) {
            parked->transform().SetPositionAndRotation(mounted->transform().position(),
                                                       mounted->transform().rotation());
            parked->SetActive(true);
        } else {
            Log::Error("[farming] no parked machine to put down for type " +
                       std::to_string(static_cast<int>(old)));
        }
    }
    isMounted = false;
}

void FarmingMachinery::ChangeMachineStatus() {
    const bool was = isReady;
    isReady = !was;
    switch (_machineType) {
        case MachineType::Watering_Machine:
        case MachineType::Spraying_Machine:
        case MachineType::Plowing_Machine:
        case MachineType::Plaining_Machine:
        case MachineType::Seeding_Machine:
            isReady = Equipment(_machineType)->ToggleInteractingObject(!was);
            break;
        case MachineType::Harvestor_Wheat:
        case MachineType::Harvestor_Corn:
            if (SceneObject* part = InteractingObject.Get()) {
                part->SetActive(!was);
            }
            break;
        case MachineType::Trolly:
        case MachineType::Tractor:
            isReady = false;
            break;
    }
    Log::Debug("hi");
}

MachineryEquipment* FarmingMachinery::Equipment(MachineType type) {
    switch (type) {
        case MachineType::Watering_Machine:
            return &WateringMachine;
        case MachineType::Spraying_Machine:
            return &SprayingMachine;
        case MachineType::Plowing_Machine:
            return &PlowingMachine;
        case MachineType::Plaining_Machine:
            return &PlainingMachine;
        case MachineType::Seeding_Machine:
            return &SeedingMachine;
        case MachineType::Trolly:
            return &Trolly;
        case MachineType::Harvestor_Wheat:
        case MachineType::Harvestor_Corn:
        case MachineType::Tractor:
            return nullptr;
    }
    return nullptr;
}

}  // namespace furrow
