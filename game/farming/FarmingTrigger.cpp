#include "game/farming/FarmingTrigger.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/farming/Crop_Entity.h"
#include "game/farming/FarmingMachinery.h"
#include "game/farming/Field_Manager.h"

namespace furrow {

bool MachineWorksField(MachineType machine, const Field_Manager& field) {
    const CropStatus status = field.cropStatus;
    switch (machine) {
        case MachineType::Harvestor_Wheat:
            return field.farmType == FarmType::Wheat && status == CropStatus::Riped;
        case MachineType::Harvestor_Corn:
            return field.farmType == FarmType::Corn && status == CropStatus::Riped;
        case MachineType::Watering_Machine:
            return status == CropStatus::SowedSeeds;
        case MachineType::Spraying_Machine:
            return status == CropStatus::Waterd;
        case MachineType::Plowing_Machine:
            return status == CropStatus::Plained;
        case MachineType::Plaining_Machine:
            return status == CropStatus::Cultivated;
        case MachineType::Seeding_Machine:
            return status == CropStatus::Plowed;
        case MachineType::Trolly:
        case MachineType::Tractor:
            return false;
    }
    return false;
}

void FarmingTrigger::OnStart() {
    _parent = GetComponentInParent<FarmingMachinery>();
}

void FarmingTrigger::OnUpdate() {
    // Runs on while no work is done; only work with an effect sets it back.
    currentTime += Time::deltaTime;
    if (currentTime >= DisableTime) {
        if (SceneObject* effect = particle.Get()) {
            effect->SetActive(false);
        }
    }
}

void FarmingTrigger::OnDisable() {
    // Stopped or unhitched, the machine works nothing: its effect must not wait out the timer
    // and show again for a moment when the machine starts on the grass.
    currentTime = DisableTime;
    if (SceneObject* effect = particle.Get()) {
        effect->SetActive(false);
    }
}

void FarmingTrigger::OnTriggerEnter(Collider& other) {
    // A field's trigger grid names the tile of this contact.
    _crop = other.contactObject().GetComponent<Crop_Entity>();
    Crop_Entity* crop = _crop.Get();
    if (!crop || !object().activeInHierarchy()) {
        return;
    }
    const FarmingMachinery* machinery = _parent.Get();
    const Field_Manager* field = crop->_fieldManager.Get();
    if (!machinery || !field) {
        return;
    }
    if (!MachineWorksField(machinery->_machineType, *field)) {
        return;
    }
    // Every machine that works a tile shows what it throws; the rigs and the seeder used to
    // work unseen, and a player could not tell a working sprayer from a driving one.
    currentTime = 0;
    if (SceneObject* effect = particle.Get()) {
        effect->SetActive(true);
    }
    crop->ChangeCondition();
}

}  // namespace furrow
