/*
 * Takes the resting scale on enable and computes each frame's scale from it, not from the current
 * scale, so rounding and swelling never build up.
 */
#include "engine/ui/ScalePulse.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace furrow {

void ScalePulse::OnEnable() {
    if (!_pulsing) {
        _restingScale = transform().localScale();
        _phase = 0;
    }
    _pulsing = true;
}

void ScalePulse::OnUpdate() {
    if (holdStill) {
        _phase = 0;
        transform().SetLocalScale(_restingScale);
        return;
    }
    if (period <= 0) {
        return;
    }
    // fmod carries the remainder into the next pulse: with a period of 0.8, 0.7 + 0.3 becomes 0.2.
    _phase = std::fmod(_phase + (unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime), period);
    // Starts from rest with no jump: 0 at the ends of the period, 1 halfway.
    float swell = 0.5f * (1 - std::cos(2 * kPi * _phase / period));
    transform().SetLocalScale(_restingScale * (1 + amplitude * swell));
}

void ScalePulse::OnDisable() {
    transform().SetLocalScale(_restingScale);
    _pulsing = false;
}

}  // namespace furrow
