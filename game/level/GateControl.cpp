/*
 * Each frame looks for the press, finds the driven vehicle through the level manager's static
 * index and opens the gate if that vehicle is near enough. The animator's bool is the only record
 * of the gate being open, so no second flag has to be kept in step with it.
 */
#include "game/level/GateControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/ActionNames.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "game/keys/AnimatorParameters.h"
#include "game/level/Level_Manager.h"

namespace furrow {

void GateControl::OnCreate() {
    _anim = GetComponent<Animator>();
}

void GateControl::OnUpdate() {
    if (Time::timeScale <= 0 || IsOpen() || !Input::GetButtonDown(ActionNames::Mount)) {
        return;
    }
    const Level_Manager* manager = level.Get();
    // The index is static while the list belongs to this scene's manager, so it is checked against
    // the list before use.
    if (!manager || Level_Manager::vehicle < 0 ||
        Level_Manager::vehicle >= static_cast<int>(manager->playerVehicles.size())) {
        return;
    }
    const SceneObject* driven =
        manager->playerVehicles[static_cast<size_t>(Level_Manager::vehicle)].Get();
    if (driven && Distance(driven->transform().position(), transform().position()) <= reach) {
        Open();
    }
}

void GateControl::Open() {
    if (Animator* anim = _anim.Get()) {
        anim->SetBool(AnimatorParameters::open, true);
    }
    if (BoxCollider* solid = blocker.Get()) {
        solid->SetEnabled(false);
    }
}

bool GateControl::IsOpen() const {
    const Animator* anim = _anim.Get();
    // Without an animator this stays false, and a further press in reach merely switches the
    // blocker off again.
    return anim && anim->GetBool(AnimatorParameters::open);
}

}  // namespace furrow
