/*
 * Turns contact between a machine's working zone and a crop tile into work on that tile. The
 * machine type of the parent machinery and the status of the tile's field decide together whether
 * the contact counts. Work that counts is passed to the tile, and some of it also shows a particle
 * effect, which a timer in the update hides again.
 */
#include "game/farming/FarmingTrigger.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/farming/Crop_Entity.h"
#include "game/farming/FarmingMachinery.h"
#include "game/farming/Field_Manager.h"

namespace furrow {

namespace {

enum class Work { None, Quiet, WithEffect };

// Each machine is accepted at a single status of the field, and a harvester only for its own crop
// as well. A seeding machine on a Plowed field gives Quiet; on a Plained one it gives None, so the
// tile stays untouched.
Work WorkFor(MachineType machine, const Field_Manager& field) {
    const CropStatus status = field.cropStatus;
    switch (machine) {
        case MachineType::Harvestor_Wheat:
            return field.farmType == FarmType::Wheat && status == CropStatus::Riped
                       ? Work::WithEffect
                       : Work::None;
        case MachineType::Harvestor_Corn:
            return field.farmType == FarmType::Corn && status == CropStatus::Riped
                       ? Work::WithEffect
                       : Work::None;
        case MachineType::Watering_Machine:
            return status == CropStatus::SowedSeeds ? Work::Quiet : Work::None;
        case MachineType::Spraying_Machine:
            return status == CropStatus::Waterd ? Work::Quiet : Work::None;
        case MachineType::Plowing_Machine:
            return status == CropStatus::Plained ? Work::WithEffect : Work::None;
        case MachineType::Plaining_Machine:
            return status == CropStatus::Cultivated ? Work::WithEffect : Work::None;
        case MachineType::Seeding_Machine:
            return status == CropStatus::Plowed ? Work::Quiet : Work::None;
        case MachineType::Trolly:
        case MachineType::Tractor:
            return Work::None;
    }
    return Work::None;
}

}  // namespace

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
    const Work work = WorkFor(machinery->_machineType, *field);
    if (work == Work::None) {
        return;
    }
    if (work == Work::WithEffect) {
        // Restarting the timer keeps the effect up during steady work: with DisableTime 1 and a
        // tile met every 0.4 seconds, the limit is not reached.
        currentTime = 0;
        if (SceneObject* effect = particle.Get()) {
            effect->SetActive(true);
        }
    }
    crop->ChangeCondition();
}

}  // namespace furrow
