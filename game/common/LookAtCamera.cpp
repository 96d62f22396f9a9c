/*
 * Turns its object to match the player camera's orientation, searching for that camera at start
 * and again on updates that find the reference empty.
 */
#include "game/common/LookAtCamera.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/level/Level_Manager.h"

namespace furrow {

void LookAtCamera::FindCamera() {
    Level_Manager* manager = Level_Manager::instance();
    SceneObject* rig = manager ? manager->playerCamera.Get() : nullptr;
    m_Camera = rig ? rig->GetComponent<Camera>() : nullptr;
}

void LookAtCamera::OnStart() {
    FindCamera();
}

void LookAtCamera::OnUpdate() {
    if (!m_Camera) {
        FindCamera();
        return;
    }
    const Quat q = m_Camera->transform().rotation();
    Transform& t = transform();
    // The target lies one unit from the object itself, so where the camera stands has no effect.
    t.LookAt(t.position() + q * Vec3::Forward(), q * Vec3::Up());
}

}  // namespace furrow
