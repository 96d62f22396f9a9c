/*
 * Both functions reach the marker and the arrows through the Level_Manager singleton. The first
 * puts the level's shared marker into the caller's handle, and the second hides it again through
 * that handle.
 */
#include "game/missions/ZoneGuidance.h"

#include "game/level/Level_Manager.h"

namespace furrow {

void ShowZoneAsGoal(Component& zone, Ref<SceneObject>& elemental, bool hasDirection) {
    Level_Manager* manager = Level_Manager::instance();
    // Without a level manager the caller's handle keeps its old value.
    if (!manager) {
        return;
    }
    if (manager->Elemental) {
        elemental = manager->Elemental;
        elemental->transform().SetPosition(zone.transform().position());
        elemental->SetActive(true);
    }
    if (hasDirection) {
        manager->UpdateDirectionalArrow(zone.transform());
    }
}

void CompleteZone(Component& zone, bool& done, Ref<SceneObject>& elemental, bool hasDirection) {
    done = true;
    zone.object().SetActive(false);
    if (elemental) {
        elemental->SetActive(false);
    }
    if (hasDirection) {
        // Everything above needs no manager, so the zone still completes without one.
        if (Level_Manager* manager = Level_Manager::instance()) {
            manager->DisableDirectionalArrow();
        }
    }
}

}  // namespace furrow
