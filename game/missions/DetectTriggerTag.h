#pragma once
// DetectTriggerTag: an objective zone completed only by a vehicle with one of the listed
// tags whose FarmingMachinery reports the required machine (the tractor arriving with
// the trolley). While it waits it carries the goal marker and the arrows point at it.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/farming/MachineType.h"

namespace furrow {

class DetectTriggerTag : public Component {
public:
    std::vector<std::string> tagtoDetect;

private:
    // The level manager's goal marker, remembered when the zone became active.
    Ref<SceneObject> Elemental;

public:
    MachineType machineType = MachineType::Tractor;
    bool HasDirection = true;
    bool done = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;

    void Check_Completed();

    FURROW_CALLS(DetectTriggerTag, FURROW_CALL(Check_Completed))
};

}  // namespace furrow
