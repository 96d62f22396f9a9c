#pragma once
// The effects a farm scene shows: every vehicle glows at its rim when it runs into a fence, a
// building or a parked machine; under each working part a ChangeTexture feeds the contact
// point into the ground look that part leaves behind, so freshly worked soil shows the mark
// where the machine presses it; the goal marker carries a flag that faces the camera.

#include "content/scenes/FarmSceneBuilder.h"

namespace furrow::content {

// The reach of the mark a working machine leaves around its contact point, in metres.
inline constexpr float kContactMarkRadius = 1.6f;

void WireFarmEffects(Scene& scene, const FarmScene& farm);

}  // namespace furrow::content
