#include "game/farming/MachineryEquipment.h"

namespace furrow {

namespace {
void Show(const Ref<SceneObject>& obj, bool value) {
    if (SceneObject* o = obj.Get()) {
        o->SetActive(value);
    }
}
}  // namespace

void MachineryEquipment::Enable() {
    Show(MainObject, true);
    Show(InteractingObject, false);
}

void MachineryEquipment::Disable() {
    Show(MainObject, false);
    Show(InteractingObject, false);
}

bool MachineryEquipment::ToggleInteractingObject(bool _isReady) {
    SceneObject* main = MainObject.Get();
    if (!main || !main->activeInHierarchy()) {
        return false;
    }
    Show(InteractingObject, _isReady);
    return _isReady;
}

}  // namespace furrow
