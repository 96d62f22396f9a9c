#pragma once
// What both kinds of objective zone do when they become the goal and when they are reached:
// place and show the goal marker, turn the arrows, and clear them again.

#include "engine/core/Objects.h"

namespace furrow {

// The zone became active: the marker moves to it and the arrows point at it.
void ShowZoneAsGoal(Component& zone, Ref<SceneObject>& elemental, bool hasDirection);
// The zone was reached: it is done, hides itself and the marker, and clears the arrows.
void CompleteZone(Component& zone, bool& done, Ref<SceneObject>& elemental, bool hasDirection);

}  // namespace furrow
