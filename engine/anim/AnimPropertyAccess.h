#pragma once
// Reads and writes the properties clips animate, on the components that hold them.

#include "engine/anim/AnimationClip.h"

namespace furrow {

class SceneObject;

class AnimPropertyAccess {
public:
    // Whether `obj` has what the property needs (a RectTransform, a CanvasGroup, ...).
    static bool Supports(const SceneObject& obj, AnimProperty property);
    static float Read(const SceneObject& obj, AnimProperty property);
    // Writes only a changed value, so an idle clip leaves Transforms clean.
    static void Write(SceneObject& obj, AnimProperty property, float value);
};

}  // namespace furrow
