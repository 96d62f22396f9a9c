#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace furrow {

// One machine built into the tractor: its mounted body and its working part.
struct MachineryEquipment {
    Ref<SceneObject> MainObject;
    Ref<SceneObject> InteractingObject;

    void Enable();
    void Disable();
    // Shows or hides the working part, only while the machine is mounted; returns whether
    // the machine now works.
    bool ToggleInteractingObject(bool _isReady);
};

}  // namespace furrow
