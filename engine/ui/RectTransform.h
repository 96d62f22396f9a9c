#pragma once
// RectTransform: the rectangle of a user-interface element, laid out inside its parent's
// rectangle. Anchors are fractions of the parent's rectangle; with both anchors equal the
// element has the size `sizeDelta`, with them apart it stretches with the parent and
// `sizeDelta` is added to the stretched size. `anchoredPosition` is the pivot's offset
// from the anchor point (the point between the anchors that the pivot picks).
//
// The layout drives the object's Transform: its local x and y are the pivot in the
// parent's local space (the parent's pivot at the origin), so Transform scale and
// rotation apply around the pivot and world positions under a canvas are screen pixels.
// Moving the Transform directly (a clone placed at a screen point, a position curve) is
// taken over as a new anchoredPosition at the next layout.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiKind.h"

namespace furrow {

class Canvas;
class SceneObject;

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public Component {
public:
    RectTransform() { SetKindTag(static_cast<std::uint8_t>(UiKind::RectTransform)); }

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // The element's RectTransform, added when it has none (for builders that size
    // elements before their scene wakes).
    static RectTransform& Ensure(SceneObject& obj);

    // In the element's own space: the pivot at the origin. A root canvas reports its area.
    Rect rect() const;
    // Sets sizeDelta so the rect has `size` along `axis`, whatever the anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // Corners in world space (screen pixels under a canvas): lower-left, upper-left,
    // upper-right, lower-right. Brings the layout above this element up to date first.
    std::array<Vec3, 4> GetWorldCorners() const;
    // The screen-aligned bounds of the corners.
    Rect screenRect() const;
    // A screen point in the element's own space (the space of rect()).
    Vec2 ScreenToLocal(Vec2 screenPoint) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;

    // The root canvas this element is drawn on, or nullptr.
    Canvas* canvas() const;

    // Layout of this element alone, given its parent's rect; returns its own rect.
    // UiTree walks canvases top-down with it.
    Rect ApplyLayout(const Rect& parentRect) const;
    // The same for an element known not to hold a root canvas (a walk down from one).
    Rect LayOut(const Rect& parentRect) const;
    // The rect of the parent element (or canvas); empty at the root.
    Rect ParentRect() const;
    // Lays out every element from the root canvas down to this one.
    void ApplyLayoutFromRoot() const;

private:
    Rect ComputeRect(const Rect& parentRect) const;

    // What the last layout wrote and from which anchoredPosition: a difference shows who
    // moved since. Both start at zero, like a new Transform and a new element.
    mutable Vec2 _laidOutLocal{};
    mutable Vec2 _laidOutAnchored{};
};

}  // namespace furrow
