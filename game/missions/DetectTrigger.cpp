/*
 * Marks the zone as the goal when it is enabled and completes it when a Player collider enters,
 * unless it is already done or inactive.
 */
#include "game/missions/DetectTrigger.h"

#include "engine/physics/Collider.h"
#include "game/keys/Tags.h"
#include "game/level/Level_Manager.h"
#include "game/missions/ZoneGuidance.h"

namespace furrow {

void DetectTrigger::OnEnable() {
    ShowZoneAsGoal(*this, Elemental, HasDirection);
}

void DetectTrigger::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(Tags::Player) || done || !object().activeInHierarchy()) {
        return;
    }
    CompleteZone(*this, done, Elemental, HasDirection);
}

void DetectTrigger::Check_Completed() {
    // While done is set, OnTriggerEnter ignores arrivals, even if the object is shown again.
    done = true;
    object().SetActive(false);
}

}  // namespace furrow
