#pragma once
// ViewCutaway: scenery that stands between the camera and the vehicle it follows (a house,
// the barn, a silo) fades to a ghost while it is in the way, so a roof never hides the
// vehicle, and comes back once the view is clear. It looks along the lines from the lens to
// the vehicle's cab and to what the vehicle pulls behind it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace furrow {

class ViewCutaway : public Component {
public:
    // What may fade: objects with a collider (its box is what is in the way) and a renderer.
    std::vector<Ref<SceneObject>> scenery;
    float ghostAlpha = 0.25f;  // how much of a piece in the way is still drawn
    float fadeRate = 4;        // alpha a second, both ways
    float behind = 4;          // m behind the vehicle's pivot that must be in view too

    // How much of a piece is drawn now (1 when it is not one of `scenery`).
    float Shown(const SceneObject& piece) const;

    void OnAfterUpdate() override;

private:
    std::vector<float> _alpha;
};

}  // namespace furrow
