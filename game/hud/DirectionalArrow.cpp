#include "game/hud/DirectionalArrow.h"

#include "engine/core/Math.h"

namespace furrow {

void DirectionalArrow::UpdateTarget(Transform* _target) {
    target = _target ? &_target->object() : nullptr;
    object().SetActive(true);
}

void DirectionalArrow::OnAfterUpdate() {
    if (SceneObject* goal = target.Get()) {
        Vec3 self = transform().position();
        Vec3 aim = goal->transform().position();
        // The arrow's own height keeps it level with the ground.
        aim.y = self.y;
        transform().LookAt(aim);
    } else if (object().activeInHierarchy()) {
        object().SetActive(false);
    }
}

}  // namespace furrow
