#pragma once
// CanvasGroup: opacity and pointer behaviour for a whole subtree. Nested groups multiply
// their alphas and combine their flags, up to a group that ignores its parents.
//
// interactable false: controls below stop reacting, but still cover what lies behind
// them (a dimmed panel does not let touches through). blocksRaycasts false: the subtree
// is transparent to the pointer, and touches reach whatever lies below.

#include "engine/core/Component.h"
#include "engine/ui/UiKind.h"

namespace furrow {

class SceneObject;

class CanvasGroup : public Component {
public:
    CanvasGroup() { SetKindTag(static_cast<std::uint8_t>(UiKind::CanvasGroup)); }

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the enabled groups at and above `obj` amount to.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const SceneObject& obj);
    // Folds this group into the effect of its parents.
    Effect Apply(const Effect& parents) const;
};

}  // namespace furrow
