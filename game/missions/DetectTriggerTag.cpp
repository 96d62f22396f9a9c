/*
 * Marks the zone as the goal on enable, then completes it for an arrival that passes both the tag
 * test and the machine test. An empty tag list matches nothing, which leaves Check_Completed as
 * the way to finish.
 */
#include "game/missions/DetectTriggerTag.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "game/farming/FarmingMachinery.h"
#include "game/level/Level_Manager.h"
#include "game/missions/ZoneGuidance.h"

namespace furrow {

void DetectTriggerTag::OnEnable() {
    ShowZoneAsGoal(*this, Elemental, HasDirection);
}

// Any deactivation (reached, completed from outside, or by the scene) takes the arrows
// with it.
void DetectTriggerTag::OnDisable() {
    // A zone without direction leaves the arrows alone.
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
    // A listed tag with the wrong machine changes nothing, so the vehicle can return later with
    // the right one.
    if (!machinery || machinery->_machineType != machineType) {
        return;
    }
    CompleteZone(*this, done, Elemental, HasDirection);
}

void DetectTriggerTag::Check_Completed() {
    done = true;
    object().SetActive(false);
}

}  // namespace furrow
