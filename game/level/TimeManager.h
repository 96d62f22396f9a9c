#pragma once
// TimeManager: slow motion on Time::timeScale, with the physics step kept at
// 0.02 s x timeScale so physics takes the same number of steps per real second.

#include "engine/core/Component.h"

namespace furrow {

class TimeManager : public Component {
public:
    float slowdownFactor = 0.05f;
    // Real seconds a gradual recovery from time scale 0 to 1 takes.
    float slowdownLength = 2.0f;
    bool canRevert = true;

    void DoSlowmotion(bool _revert);
    void ResetTime();
    void NormaliseTime();

    // The recovery step.
    void OnUpdate() override;

private:
    bool speedyRecovery = false;

    void ApplyTimeScale(float scale);

    FURROW_CALLS(TimeManager, FURROW_CALL(DoSlowmotion), FURROW_CALL(ResetTime),
                 FURROW_CALL(NormaliseTime))
};

}  // namespace furrow
