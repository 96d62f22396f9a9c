#include "game/farming/FarmingMachineryPart.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/input/ActionNames.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "game/level/Level_Manager.h"

namespace furrow {

void FarmingMachineryPart::OnUpdate() {
    SceneObject* tractor = enterTransfrom.Get();
    // While the game is held, "Mount" belongs to the panel on screen.
    if (!inTrigger || !tractor || Time::timeScale <= 0 ||
        !Input::GetButtonDown(ActionNames::Mount)) {
        return;
    }
    if (Level_Manager* level = Level_Manager::instance()) {
        level->FadeOut();
    }
    Log::Debug("bs");
    // Hitch first, then turn: in a swap the machine that was hitched is put down where it
    // stood on the tractor, not where the turn would carry it.
    if (SendCall(*tractor, "SwitchMachines", _machineryPart, Receiver::Required)) {
        tractor->transform().SetRotation(transform().rotation());
        object().SetActive(false);
    }
}

void FarmingMachineryPart::OnTriggerEnter(Collider& other) {
    if (object().activeInHierarchy() && other.CompareTag("Tractor")) {
        inTrigger = true;
        enterTransfrom = &other.object();
    }
}

void FarmingMachineryPart::OnTriggerExit(Collider& other) {
    if (object().activeInHierarchy() && other.CompareTag("Tractor")) {
        enterTransfrom = nullptr;
        inTrigger = false;
    }
}

void FarmingMachineryPart::OnDisable() {
    inTrigger = false;
}

void FarmingMachineryPart::EnableParticle() {
    Log::Debug("Enabled Particle");
    if (SceneObject* highlight = _particle.Get()) {
        highlight->SetActive(true);
    }
}

}  // namespace furrow
