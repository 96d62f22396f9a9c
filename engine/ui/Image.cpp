/*
 * Works out which part of an element's rectangle the sprite covers and how much of that a bar fill
 * leaves visible.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace furrow {

void Image::SetNativeSize() {
    if (!sprite) {
        return;
    }
    RectTransform& rt = RectTransform::Ensure(object());
    rt.SetSizeWithCurrentAnchors(RectAxis::Horizontal, sprite->rect.width);
    rt.SetSizeWithCurrentAnchors(RectAxis::Vertical, sprite->rect.height);
}

Rect Image::DrawRect(const Rect& rect) const {
    if (!preserveAspect || !sprite || rect.width <= 0 || rect.height <= 0) {
        return rect;
    }
    float want = sprite->aspect();
    // Too wide for the sprite: keep the height and centre sideways. A 200 x 100 rect with a square
    // sprite gives x + 50 and width 100.
    if (rect.width / rect.height > want) {
        float w = rect.height * want;
        return {rect.x + (rect.width - w) * 0.5f, rect.y, w, rect.height};
    }
    float h = rect.width / want;
    return {rect.x, rect.y + (rect.height - h) * 0.5f, rect.width, h};
}

Rect Image::FillRect(const Rect& r) const {
    if (type != ImageType::Filled) {
        return r;
    }
    float f = _fillAmount;
    if (fillMethod == FillMethod::Horizontal) {
        float w = r.width * f;
        // Origin 1 holds the far edge still: a fill of 0.25 on a 200 wide rect is 50 wide and
        // starts at x + 150.
        return {fillOrigin == 1 ? r.xMax() - w : r.x, r.y, w, r.height};
    }
    if (fillMethod == FillMethod::Vertical) {
        float h = r.height * f;
        return {r.x, fillOrigin == 1 ? r.yMax() - h : r.y, r.width, h};
    }
    return r;
}

}  // namespace furrow
