/*
 * Two mirrored click handlers swap the open button for the scroll view and its close button, so
 * one side replaces the other.
 */
#include "game/frontend/privacypolicy.h"

#include "engine/core/SceneObject.h"

namespace furrow {

void privacypolicy::OnPrivacyButtonClicked() {
    SetActiveIfAlive(scrollview, true);
    SetActiveIfAlive(crossbt, true);
    SetActiveIfAlive(privacyButton, false);
}

void privacypolicy::OnExitButtonClicked() {
    SetActiveIfAlive(scrollview, false);
    SetActiveIfAlive(crossbt, false);
    SetActiveIfAlive(privacyButton, true);
}

}  // namespace furrow
