#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/vehicle/VehicleController.h"
#include "game/farming/MachineType.h"
#include "game/farming/MachineryEquipment.h"

namespace furrow {

// The farming side of a drivable vehicle: what it has hitched, whether its machine is
// started, and what it tells the HUD.
class FarmingMachinery : public Component {
public:
    // The machinery that started last.
    static inline Ref<FarmingMachinery> instance;

    MachineType _machineType = MachineType::Tractor;
    bool isReady = false;
    bool isMounted = false;
    // A harvester's own working part; the tractor leaves it empty.
    Ref<SceneObject> InteractingObject;
    MachineryEquipment PlainingMachine;
    MachineryEquipment PlowingMachine;
    MachineryEquipment SeedingMachine;
    MachineryEquipment WateringMachine;
    MachineryEquipment SprayingMachine;
    MachineryEquipment Trolly;

    void ChangeMachineStatus();

    // The record of an attachable machine; null for the harvesters and the bare tractor.
    MachineryEquipment* Equipment(MachineType type);

    void OnStart() override;
    void OnAfterUpdate() override;

private:
    void SwitchMachines(MachineType _mType);
    void Dismount_Machine();

    Ref<VehicleController> _carController;
    // Frame of the last hitch, so the "Mount" press that made it does not also unhitch.
    int _switchedFrame = -1;

    FURROW_CALLS(FarmingMachinery, FURROW_CALL(SwitchMachines), FURROW_CALL(ChangeMachineStatus))
};

}  // namespace furrow
