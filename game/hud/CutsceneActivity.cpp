/*
 * Starts animator states by name, one per layer, on creation, on enabling or on request. OnCreate
 * looks up the Animator on the same object before anything is played, since PlayAllLayers returns
 * at once while that reference is empty. The bool setters and StopAnimation pass straight through
 * to the animator under the same guard.
 */
#include "game/hud/CutsceneActivity.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace furrow {

void CutsceneActivity::OnCreate() {
    anim = GetComponent<Animator>();
    if (atStart) {
        PlayAllLayers();
    }
}

void CutsceneActivity::OnEnable() {
    if (atOnEnable) {
        PlayAllLayers();
    }
}

void CutsceneActivity::PlayAllLayers() {
    if (!anim) {
        return;
    }
    // Extra names or extra layers are ignored.
    int layers = std::min(anim->layerCount(), static_cast<int>(Animation_Name.size()));
    // With three layers and two names, layers 0 and 1 get names 0 and 1, and layer 2 is left
    // alone.
    for (int l = 0; l < layers; ++l) {
        anim->CrossFade(Animation_Name[static_cast<size_t>(l)], 0.1f, l);
    }
}

void CutsceneActivity::PlayAnimation(const std::string& animationName) {
    if (!anim) {
        return;
    }
    std::string current = anim->GetCurrentStateName(0);
    if (!animationName.empty()) {
        if (current == animationName) {
            anim->CrossFade(animationName, 0.1f, 0);
        }
    } else if (!Animation_Name.empty() && current == Animation_Name.front()) {
        PlayAllLayers();
    }
}

void CutsceneActivity::SetBool(const std::string& _name) {
    if (anim) {
        anim->SetBool(_name, true);
    }
}

void CutsceneActivity::ResetBool(const std::string& _name) {
    if (anim) {
        anim->SetBool(_name, false);
    }
}

void CutsceneActivity::StopAnimation() {
    if (anim) {
        anim->Rebind();
    }
}

}  // namespace furrow
