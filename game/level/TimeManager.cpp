#include "game/level/TimeManager.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace furrow {

void TimeManager::ApplyTimeScale(float scale) {
    Time::timeScale = scale;
    Time::fixedDeltaTime = Time::timeScale * 0.02f;
}

void TimeManager::DoSlowmotion(bool _revert) {
    ApplyTimeScale(slowdownFactor);
    speedyRecovery = _revert;
    canRevert = _revert;
    char line[64];
    std::snprintf(line, sizeof line, "%g %g", static_cast<double>(Time::timeScale),
                  static_cast<double>(Time::fixedDeltaTime));
    Log::Info(line);
}

void TimeManager::NormaliseTime() {
    canRevert = true;
    speedyRecovery = true;
    ApplyTimeScale(1.0f);
}

void TimeManager::ResetTime() {
    canRevert = true;
    speedyRecovery = false;
}

void TimeManager::OnUpdate() {
    // A time scale of 0 belongs to pause, help and the result panels.
    if (Time::timeScale == 0 || !canRevert) {
        return;
    }
    if (speedyRecovery) {
        NormaliseTime();
        return;
    }
    // A length of 0 or less would divide by zero; such a recovery is immediate.
    if (slowdownLength <= 0) {
        ApplyTimeScale(1.0f);
        return;
    }
    // Real time, so the recovery takes as long at 0.05 as it would at full speed.
    float scale = Time::timeScale + (1.0f / slowdownLength) * Time::unscaledDeltaTime;
    ApplyTimeScale(Clamp01(scale));
}

}  // namespace furrow
