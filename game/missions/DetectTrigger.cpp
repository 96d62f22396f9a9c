#include "game/missions/DetectTrigger.h"

#include "engine/physics/Collider.h"
#include "game/level/Level_Manager.h"

namespace furrow {

void DetectTrigger::OnEnable() {
    Level_Manager* manager = Level_Manager::instance();
    if (!manager) {
        return;
    }
    if (manager->Elemental) {
        Elemental = manager->Elemental;
        Elemental->transform().SetPosition(transform().position());
        Elemental->SetActive(true);
    }
    if (HasDirection) {
        manager->UpdateDirectionalArrow(transform());
    }
}

void DetectTrigger::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player") || done || !object().activeInHierarchy()) {
        return;
    }
    done = true;
    object().SetActive(false);
    if (Elemental) {
        Elemental->SetActive(false);
    }
    if (HasDirection) {
        if (Level_Manager* manager = Level_Manager::instance()) {
            manager->DisableDirectionalArrow();
        }
    }
}

void DetectTrigger::Check_Completed() {
    done = true;
    object().SetActive(false);
}

}  // namespace furrow
