#pragma once
// CutsceneActivity: plays one named animator state per layer and sets the animator's
// bool parameters (the objective scripts use "ScaleInOut").

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {

class CutsceneActivity : public Component {
public:
    // One state per animator layer, layer 0 first.
    std::vector<std::string> Animation_Name;

private:
    Ref<Animator> anim;

public:
    bool atStart = true;
    bool atOnEnable = false;

    void OnCreate() override;
    void OnEnable() override;

    // An empty name stands for "no name": then the states of Animation_Name are replayed.
    void PlayAnimation(const std::string& animationName);
    void SetBool(const std::string& _name);
    void ResetBool(const std::string& _name);
    void StopAnimation();

private:
    void PlayAllLayers();

    FURROW_CALLS(CutsceneActivity, FURROW_CALL(PlayAnimation), FURROW_CALL(SetBool),
                 FURROW_CALL(ResetBool), FURROW_CALL(StopAnimation))
};

}  // namespace furrow
