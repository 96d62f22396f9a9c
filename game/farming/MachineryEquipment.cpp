/*
 * Keeps a machine's body and working part in step: the part can show only through
 * ToggleInteractingObject, and mounting or unmounting hides it again.
 */
#include "game/farming/MachineryEquipment.h"

namespace furrow {

void MachineryEquipment::Enable() {
    SetActiveIfAlive(MainObject, true);
    SetActiveIfAlive(InteractingObject, false);
}

void MachineryEquipment::Disable() {
    SetActiveIfAlive(MainObject, false);
    SetActiveIfAlive(InteractingObject, false);
}

bool MachineryEquipment::ToggleInteractingObject(bool _isReady) {
    SceneObject* main = MainObject.Get();
    // A body under a hidden parent counts as unmounted too.
    if (!main || !main->activeInHierarchy()) {
        return false;
    }
    SetActiveIfAlive(InteractingObject, _isReady);
    return _isReady;
}

}  // namespace furrow
