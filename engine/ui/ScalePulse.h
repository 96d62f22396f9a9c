#pragma once
// ScalePulse: an attention cue. While enabled, its object's scale swells from its resting
// scale to (1 + amplitude) times it and back, once per period; disabling puts the resting
// scale back.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace furrow {

class ScalePulse : public Component {
public:
    float amplitude = 0.15f;    // fraction of the resting scale
    float period = 0.8f;        // seconds per swell
    bool unscaledTime = false;  // keep pulsing while the game is paused
    // Every pulse rests at its resting scale while set (a player who asked for less motion);
    // the cued object itself still shows.
    static inline bool holdStill = false;

    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

    Vec3 restingScale() const { return _restingScale; }

private:
    Vec3 _restingScale{1, 1, 1};
    float _phase = 0;  // seconds into the pulse
    // Set while the scale is ours; a clone made mid-pulse copies it and keeps the
    // original's resting scale instead of taking the swollen one.
    bool _pulsing = false;
};

}  // namespace furrow
