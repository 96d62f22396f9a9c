/*
 * Turns the pod towards arrowTarget on each update and then settles which vehicle hints are
 * visible. A general rule for the tractor hint runs first, and the case for the current level can
 * overwrite it within the same update. Level 8 also feeds back into the aim: it replaces
 * arrowTarget, which the next update's LookAt then follows.
 */
#include "game/hud/TargetPod.h"

namespace furrow {

namespace {

void SetShown(const Ref<SceneObject>& obj, bool shown) {
    if (obj) {
        obj->SetActive(shown);
    }
}

bool ActiveInScene(const Ref<SceneObject>& obj) {
    return obj && obj->activeInHierarchy();
}

}  // namespace

void TargetPod::setarowtarget(SceneObject* setarrow) {
    arrowTarget = setarrow;
}

void TargetPod::OnUpdate() {
    if (arrowTarget) {
        transform().LookAt(arrowTarget->transform().position());
    }
    // A null previousTarget counts as not active, so the tractor hint shows.
    SetShown(arrowTractor, !ActiveInScene(previousTarget));
    if (!checkLevels) {
        return;
    }
    // Later rules override earlier ones within the frame.
    switch (checkLevels->CurrentLevelNo()) {
        case 5:
            SetShown(arrowHarvester, true);
            SetShown(arrowTractor, false);
            SetShown(previousTarget, false);
            SetShown(arrowCornHarvest, false);
            break;
        case 6:
            SetShown(arrowHarvester, false);
            SetShown(arrowTractor, false);
            SetShown(arrowCornHarvest, false);
            break;
        case 7:
            SetShown(arrowHarvester, false);
            SetShown(arrowTractor, false);
            SetShown(previousTarget, false);
            SetShown(arrowCornHarvest, true);
            break;
        case 8:
            SetShown(arrowHarvester, false);
            // The assignment below repeats while previousTarget is inactive, so in this level a
            // target set through setarowtarget lasts for one LookAt at most.
            if (!ActiveInScene(previousTarget)) {
                SetShown(arrowTractor, true);
                SetShown(previousTarget, false);
                arrowTarget = changeTarget;
            }
            SetShown(arrowCornHarvest, false);
            break;
        case 9:
            SetShown(arrowHarvester, true);
            SetShown(arrowCornHarvest, true);
            SetShown(arrowTractor, false);
            break;
        default:
            break;
    }
}

}  // namespace furrow
