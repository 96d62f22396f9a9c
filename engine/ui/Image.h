#pragma once
// Image: a sprite (or a plain colour without one) stretched over its rectangle. A filled
// image shows only part of itself: a bar (horizontal, vertical) or a pie wedge (radial)
// covering `fillAmount` of it; the renderer cuts the shape from these fields.

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiKind.h"

namespace furrow {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Where a fill starts: for Horizontal 0 is left and 1 right; for Vertical 0 is bottom and
// 1 top; for the radial fills 0..3 are bottom, right, top, left (Radial360) or the
// corners/edges counter-clockwise from the bottom-left (Radial90/180).
using FillOrigin = int;

class Image : public Graphic {
public:
    Image() { SetKindTag(static_cast<std::uint8_t>(UiKind::Image)); }

    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    FillOrigin fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { _fillAmount = Clamp01(amount); }

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();
    // Where the sprite lands inside `rect` (the element's own rect): all of it, or the
    // largest centred part with the sprite's proportions when preserveAspect is set.
    Rect DrawRect(const Rect& rect) const;
    // The visible part of `drawRect` for the bar fills; the whole rect otherwise (and for
    // the radial fills, whose shape is not a rectangle).
    Rect FillRect(const Rect& drawRect) const;

private:
    float _fillAmount = 1;
};

}  // namespace furrow
