#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/farming/MachineType.h"

namespace furrow {

class Collider;

// A parked machine with its hitch zone: "Mount" inside the zone hitches it to the tractor.
class FarmingMachineryPart : public Component {
public:
    MachineType _machineryPart = MachineType::Plowing_Machine;
    bool inTrigger = false;
    // The object of the collider tagged "Tractor" in the hitch zone (its transform is
    // turned at hitching); empty once it left.
    Ref<SceneObject> enterTransfrom;
    // The highlight that points the player at this machine.
    Ref<SceneObject> _particle;

    void EnableParticle();

    void OnUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnDisable() override;

    FURROW_CALLS(FarmingMachineryPart, FURROW_CALL(EnableParticle))
};

}  // namespace furrow
