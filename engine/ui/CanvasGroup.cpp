#include "engine/ui/CanvasGroup.h"

#include <array>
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
    // Controls ask this every frame: most objects have no group, and a few have one or two, so
    // the groups are gathered in place and the heap is left alone.
    constexpr size_t kInPlace = 8;
    std::array<const CanvasGroup*, kInPlace> near{};
    std::vector<const CanvasGroup*> far;
    size_t count = 0;
    // Nearest groups first; stop at the first that ignores its parents.
    for (const Transform* t = &obj.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->object().components()) {
            if (UiKindOf(*c) != UiKind::CanvasGroup || !c->enabled()) {
                continue;
            }
            const auto* g = static_cast<const CanvasGroup*>(c.get());
            if (count < kInPlace) {
                near[count] = g;
            } else {
                far.push_back(g);
            }
            ++count;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) {
            break;
        }
    }
    Effect e;
    for (size_t i = count; i-- > 0;) {
        e = (i < kInPlace ? near[i] : far[i - kInPlace])->Apply(e);
    }
    return e;
}

}  // namespace furrow
