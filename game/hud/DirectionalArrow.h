#pragma once
// DirectionalArrow: a 3D arrow that turns in the horizontal plane toward the current goal
// and hides itself once the goal is gone.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace furrow {

class DirectionalArrow : public Component {
public:
    // The goal's object (its transform is what the arrow follows); empty when there is none.
    Ref<SceneObject> target;

    // Points the arrow at `_target` and shows it; null clears the goal.
    void UpdateTarget(Transform* _target);

    // After all updates, so a goal moved this frame is followed in the same frame.
    void OnAfterUpdate() override;
};

}  // namespace furrow
