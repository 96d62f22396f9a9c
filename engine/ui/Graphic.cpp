/*
 * Makes sure a new graphic has a RectTransform, keeping one that is already there, and multiplies
 * colour by tint per channel: alpha 0.5 under a tint of 0.5 gives 0.25.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace furrow {

void Graphic::OnCreate() {
    if (!FirstOfKind<RectTransform>(object(), UiKind::RectTransform)) {
        object().AddComponent<RectTransform>();
    }
}

RectTransform* Graphic::rectTransform() const {
    return FirstOfKind<RectTransform>(object(), UiKind::RectTransform);
}

Vec4 Graphic::tintedColor() const {
    return {color.x * _tint.x, color.y * _tint.y, color.z * _tint.z, color.w * _tint.w};
}

}  // namespace furrow
