/*
 * Shows or hides the load each frame to match the two bays, calling SetActive only when the state
 * differs.
 */
#include "game/missions/TrolleyLoad.h"

#include "game/missions/DetectTriggerTag.h"

namespace furrow {

// A finished unloading bay wins over the loading bay; a missing one never empties the trolley.
bool TrolleyLoad::loaded() const {
    const DetectTriggerTag* in = loadingBay.Get();
    const DetectTriggerTag* out = unloadingBay.Get();
    return (!in || in->done) && !(out && out->done);
}

void TrolleyLoad::OnUpdate() {
    if (SceneObject* grain = load.Get(); grain && grain->activeSelf() != loaded()) {
        grain->SetActive(loaded());
    }
}

}  // namespace furrow
