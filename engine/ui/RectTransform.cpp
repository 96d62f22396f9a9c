/*
 * Computes element rectangles from anchors and keeps the Transforms in step with them. There are
 * two paths: rect() only reads, climbing through the parents to find its size, while the layout
 * calls run from the top down and write local positions. World-space queries such as
 * GetWorldCorners and ScreenToLocal lay out the whole chain first, because they go through the
 * Transforms. A root canvas ends the anchor arithmetic on both paths, as its area comes from the
 * screen.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace furrow {
namespace {

Canvas* RootCanvasOn(const SceneObject& obj) {
    for (const auto& c : obj.components()) {
        if (UiKindOf(*c) == UiKind::Canvas && c->enabled()) {
            auto* canvas = static_cast<Canvas*>(c.get());
            if (canvas->isRootCanvas()) {
                return canvas;
            }
        }
    }
    return nullptr;
}

RectTransform* RectOn(const SceneObject& obj) {
    return FirstOfKind<RectTransform>(obj, UiKind::RectTransform);
}

// The rect a child laid out under `obj` sees, with the layout of `obj` applied.
Rect LayoutOf(const SceneObject& obj, const Rect& parentRect) {
    // The RectTransform is asked first because its ApplyLayout already handles a root canvas on
    // the same object; the canvas branch serves canvases that have no RectTransform.
    if (auto* rt = RectOn(obj)) {
        return rt->ApplyLayout(parentRect);
    }
    if (Canvas* c = RootCanvasOn(obj)) {
        c->Refresh();
        return c->rect();
    }
    // An object with neither gives its children an empty rect, so their anchors all fall on its
    // origin and only sizeDelta gives them size.
    return {};
}

}  // namespace

RectTransform& RectTransform::Ensure(SceneObject& obj) {
    if (auto* rt = RectOn(obj)) {
        return *rt;
    }
    return obj.AddComponent<RectTransform>();
}

Rect RectTransform::ComputeRect(const Rect& parentRect) const {
    // In a parent 800 wide, anchors at 0.25 and 0.75 span 400; a sizeDelta of 20 makes the width
    // 420, and a pivot of 0.5 puts the left edge at -210.
    Vec2 span{(anchorMax.x - anchorMin.x) * parentRect.width,
              (anchorMax.y - anchorMin.y) * parentRect.height};
    Vec2 size = span + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::ParentRect() const {
    const Transform* p = transform().parent();
    if (!p) {
        return {};
    }
    // This recurses through rect() until it meets a root canvas, a parent without a rectangle or
    // the top, so the cost grows with depth.
    if (auto* rt = RectOn(p->object())) {
        return rt->rect();
    }
    if (Canvas* c = RootCanvasOn(p->object())) {
        return c->rect();
    }
    return {};
}

Rect RectTransform::rect() const {
    if (Canvas* c = RootCanvasOn(object())) {
        return c->rect();
    }
    return ComputeRect(ParentRect());
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    Rect parent = ParentRect();
    if (axis == RectAxis::Horizontal) {
        // Solves ComputeRect for sizeDelta: a width of 300 with anchors 0 and 1 in a parent 800
        // wide needs -500.
        sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parent.width;
    } else {
        sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parent.height;
    }
}

Rect RectTransform::ApplyLayout(const Rect& parentRect) const {
    // A root canvas ignores its anchors and the parent rect; running LayOut on it would overwrite
    // the position that Refresh has set.
    if (Canvas* c = RootCanvasOn(object())) {
        c->Refresh();
        return c->rect();
    }
    return LayOut(parentRect);
}

Rect RectTransform::LayOut(const Rect& parentRect) const {
    // With both anchors at 1 in a parent rect from -400 to 400, the anchor point is 400, and an
    // anchoredPosition of -50 puts the pivot at 350.
    Vec2 a{Lerp(anchorMin.x, anchorMax.x, pivot.x), Lerp(anchorMin.y, anchorMax.y, pivot.y)};
    Vec2 anchorPoint{parentRect.x + a.x * parentRect.width, parentRect.y + a.y * parentRect.height};
    Transform& t = transform();
    Vec3 local = t.localPosition();
    // Layout is a cache of the fields, so queries stay const; taking over a moved
    // Transform is the one write back into them.
    auto* self = const_cast<RectTransform*>(this);
    // A Transform that differs from the last layout counts as moved only while anchoredPosition is
    // unchanged; if both changed, the field wins. Continuing the example, a Transform moved from
    // 350 to 300 turns anchoredPosition into -100.
    if (anchoredPosition == _laidOutAnchored &&
        (local.x != _laidOutLocal.x || local.y != _laidOutLocal.y)) {
        self->anchoredPosition = Vec2{local.x, local.y} - anchorPoint;
    }
    Vec2 want = anchorPoint + anchoredPosition;
    if (local.x != want.x || local.y != want.y) {
        t.SetLocalPosition({want.x, want.y, local.z});
    }
    // Both records must be updated together, after any take-over, or the next layout would mistake
    // this one's own write for an outside move.
    _laidOutLocal = want;
    _laidOutAnchored = anchoredPosition;
    return ComputeRect(parentRect);
}

void RectTransform::ApplyLayoutFromRoot() const {
    std::vector<const SceneObject*> chain;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        chain.push_back(&t->object());
    }
    Rect parentRect;
    // The chain was gathered from this element upwards, so it is walked in reverse: each rect is
    // the input for the level below.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        parentRect = LayoutOf(**it, parentRect);
    }
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    ApplyLayoutFromRoot();
    Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
            t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
}

Rect RectTransform::screenRect() const {
    auto c = GetWorldCorners();
    Vec2 lo{c[0].x, c[0].y};
    Vec2 hi = lo;
    // For a turned element the bounds exceed its own size: a 100x100 square turned by 45 degrees
    // gives about 141x141.
    for (const Vec3& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

Vec2 RectTransform::ScreenToLocal(Vec2 screenPoint) const {
    ApplyLayoutFromRoot();
    const Transform& t = transform();
    // Overlay elements turn only about the view axis, so the element's own depth is the
    // plane to meet.
    Vec3 local = t.InverseTransformPoint({screenPoint.x, screenPoint.y, t.position().z});
    return {local.x, local.y};
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    // This call also brings the layout up to date, so it has to come before the scale is read
    // below.
    Vec2 local = ScreenToLocal(screenPoint);
    // A collapsed element maps every point to its pivot; it covers nothing.
    Vec3 s = transform().lossyScale();
    if (std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f) {
        return false;
    }
    return rect().Contains(local);
}

// The nearest enabled canvas is enough to stop at, since its rootCanvas() climbs the rest of the
// way.
Canvas* RectTransform::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        for (const auto& c : t->object().components()) {
            if (UiKindOf(*c) == UiKind::Canvas && c->enabled()) {
                return static_cast<Canvas*>(c.get())->rootCanvas();
            }
        }
    }
    return nullptr;
}

}  // namespace furrow
