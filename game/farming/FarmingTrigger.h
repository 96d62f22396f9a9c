#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/farming/Crop_Entity.h"
#include "game/farming/FarmingMachinery.h"

namespace furrow {

class Collider;

class Field_Manager;

// Whether a machine of `machine` works the tiles of `field` as the field stands now.
bool MachineWorksField(MachineType machine, const Field_Manager& field);

// The working zone under a machine: works the crop tiles it meets when their field waits
// for this machine.
class FarmingTrigger : public Component {
public:
    Ref<FarmingMachinery> _parent;
    // The work effect: shown while tiles are being worked. Optional.
    Ref<SceneObject> particle;
    float DisableTime = 1;

    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;

private:
    float currentTime = 0;
    Ref<Crop_Entity> _crop;
};

}  // namespace furrow
