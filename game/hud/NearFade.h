#pragma once
// NearFade: a guide drawn in the world (a machine's highlight arrow) that fades out as the
// main camera comes close, so seen from right beside it it never fills the picture. It may
// also turn about the vertical to show the camera its face.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace furrow {

class NearFade : public Component {
public:
    float fullAt = 10;  // m from the camera and farther: drawn whole
    float goneAt = 5;   // m and nearer: not drawn
    bool faceCamera = false;

    // The share of it drawn in the last frame, 0..1.
    float shown() const { return _shown; }

    void OnAfterUpdate() override;

private:
    float _shown = 1;
    Quat _tilt;
    bool _tiltTaken = false;
};

}  // namespace furrow
