#include "game/missions/DetectTriggerTag.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "game/farming/FarmingMachinery.h"
#include "game/level/Level_Manager.h"

namespace furrow {

void DetectTriggerTag::OnEnable() {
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

// Any deactivation (reached, completed from outside, or by the scene) takes the arrows
// with it.
void DetectTriggerTag::OnDisable() {
    if (!HasDirection) {
        return;
    }
    if (Level_Manager* manager = Level_Manager::instance()) {
        manager->DisableDirectionalArrow();
    }
}

void DetectTriggerTag::OnTriggerEnter(Collider& other) {
    const std::string& tag = other.object().tag();
    if (std::find(tagtoDetect.begin(), tagtoDetect.end(), tag) == tagtoDetect.end() || done ||
        !object().activeInHierarchy()) {
        return;
    }
    const auto* machinery = other.object().GetComponent<FarmingMachinery>();
    if (!machinery || machinery->_machineType != machineType) {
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

void DetectTriggerTag::Check_Completed() {
    done = true;
    object().SetActive(false);
}

}  // namespace furrow
