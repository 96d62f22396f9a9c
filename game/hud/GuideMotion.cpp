/*
 * Copies the game state's reduced-motion setting into the marker's animator, on enabling and again
 * each frame; an animator that does not declare the parameter is left alone.
 */
#include "game/hud/GuideMotion.h"

#include "engine/core/SceneObject.h"
#include "game/keys/AnimatorParameters.h"
#include "game/state/GameState.h"

namespace furrow {

void GuideMotion::OnEnable() {
    Apply();
}

void GuideMotion::OnUpdate() {
    Apply();
}

void GuideMotion::Apply() {
    if (anim.IsEmpty()) {
        anim = GetComponent<Animator>();
    }
    if (Animator* a = anim.Get(); a && a->HasParameter(AnimatorParameters::Calm)) {
        a->SetBool(AnimatorParameters::Calm, gameState.reducedMotion);
    }
}

}  // namespace furrow
