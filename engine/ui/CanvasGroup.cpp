/*
 * Gathers the enabled groups from an object upwards, then folds them from the outermost inwards
 * into one effect.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace furrow {

CanvasGroup::Effect CanvasGroup::Apply(const Effect& parents) const {
    Effect own{Clamp01(alpha), interactable, blocksRaycasts};
    if (ignoreParentGroups) {
        return own;
    }
    return {parents.alpha * own.alpha, parents.interactable && own.interactable,
            parents.blocksRaycasts && own.blocksRaycasts};
}

CanvasGroup::Effect CanvasGroup::EffectOn(const SceneObject& obj) {
    // Nearest groups first; stop at the first that ignores its parents.
    std::vector<const CanvasGroup*> groups;
    for (const Transform* t = &obj.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const CanvasGroup* g : t->object().GetComponents<CanvasGroup>()) {
            if (g->enabled()) {
                groups.push_back(g);
                // The flag only ends the walk after this object, so its remaining groups still
                // count.
                stop = stop || g->ignoreParentGroups;
            }
        }
        if (stop) {
            break;
        }
    }
    // With no groups this default stands: full alpha, both flags true. Going outermost first lets
    // a group that ignores its parents discard the result so far; otherwise alphas 0.5 and 0.5
    // give 0.25.
    Effect e;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        e = (*it)->Apply(e);
    }
    return e;
}

}  // namespace furrow
