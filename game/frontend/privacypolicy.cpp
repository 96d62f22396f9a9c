#include "game/frontend/privacypolicy.h"

#include "engine/core/SceneObject.h"

namespace furrow {

namespace {

void SetShown(const Ref<SceneObject>& obj, bool shown) {
    if (SceneObject* o = obj.Get()) {
        o->SetActive(shown);
    }
}

}  // namespace

void privacypolicy::OnPrivacyButtonClicked() {
    SetShown(scrollview, true);
    SetShown(crossbt, true);
    SetShown(privacyButton, false);
}

void privacypolicy::OnExitButtonClicked() {
    SetShown(scrollview, false);
    SetShown(crossbt, false);
    SetShown(privacyButton, true);
}

}  // namespace furrow
