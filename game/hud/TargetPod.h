#pragma once
// TargetPod: a pointer that faces its target and switches the vehicle hint objects by the
// level manager's LevelNo, read through checkLevels.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/hud/LevelNumberSource.h"

namespace furrow {

class TargetPod : public Component {
public:
    Ref<SceneObject> arrowTarget;
    // While the earlier goal is active the tractor hint stays hidden.
    Ref<SceneObject> previousTarget;
    Ref<SceneObject> arrowTractor;
    Ref<SceneObject> arrowHarvester;
    Ref<SceneObject> arrowCornHarvest;
    // Replaces arrowTarget in level 8 once previousTarget is gone.
    Ref<SceneObject> changeTarget;
    // The level manager of the scene; its LevelNo picks the hint rules.
    Ref<LevelNumberSource> checkLevels;

    void setarowtarget(SceneObject* setarrow);

    void OnUpdate() override;

    FURROW_CALLS(TargetPod, FURROW_CALL(setarowtarget))
};

}  // namespace furrow
