#pragma once
// DetectTrigger: an objective zone completed by anything tagged "Player". While it waits
// it carries the level's goal marker and the direction arrows point at it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace furrow {

class DetectTrigger : public Component {
private:
    // The level manager's goal marker, remembered when the zone became active.
    Ref<SceneObject> Elemental;

public:
    bool HasDirection = true;
    bool done = false;

    void OnEnable() override;
    void OnTriggerEnter(Collider& other) override;

    // Completes the zone without an arrival; the arrows and the marker stay as they are.
    void Check_Completed();

    FURROW_CALLS(DetectTrigger, FURROW_CALL(Check_Completed))
};

}  // namespace furrow
