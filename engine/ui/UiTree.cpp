/*
 * Computes layout, draw items and pointer hits with one recursive walk, so all three share the
 * same positions, clipping and order. Walk settles an element's rect, calls a visitor for its
 * graphics, then hands the rect, group effect and clip on to the children. CollectDrawItems and
 * RaycastAll differ in what their visitors filter and record, and neither needs ApplyLayout to
 * have run first.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace furrow {
namespace {

struct Clip {
    bool active = false;
    Rect rect;  // screen pixels
};

// Holds references into the running Walk call. The rect, groups and clip die with it, so a visitor
// must copy what it wants to keep of them.
struct Visit {
    Graphic& graphic;
    const RectTransform& rectTransform;
    const Rect& rect;
    const CanvasGroup::Effect& groups;
    const Canvas& canvas;
    const Clip& clip;
};

// Screen-aligned bounds of `r` in the element's own space.
Rect ScreenBounds(const Transform& t, const Rect& r) {
    const Vec3 corners[4] = {
        t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
        t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
    // All four corners are compared because rotation can make any of them the extreme: a 2 by 2
    // square turned 45 degrees has bounds about 2.83 wide.
    Vec2 lo{corners[0].x, corners[0].y}, hi = lo;
    for (const Vec3& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return Rect::MinMax(lo, hi);
}

// The overlap of two rects; empty (zero size) when they do not meet.
Rect Intersect(const Rect& a, const Rect& b) {
    const Vec2 lo{std::max(a.xMin(), b.xMin()), std::max(a.yMin(), b.yMin())};
    // Clamping to lo keeps the size from going negative: for x spans 0 to 100 and 150 to 200, both
    // ends become 150 and the width is 0.
    const Vec2 hi{std::max(lo.x, std::min(a.xMax(), b.xMax())),
                  std::max(lo.y, std::min(a.yMax(), b.yMax()))};
    return Rect::MinMax(lo, hi);
}

// The group effect and clip are passed by value, so what an element changes reaches its own
// subtree and not its siblings.
template <class Fn>
void Walk(const SceneObject& obj, const Rect& parentRect, CanvasGroup::Effect groups,
          const Canvas& canvas, Clip clip, Fn& fn) {
    if (!obj.activeInHierarchy()) {
        return;
    }
    const RectTransform* rt = nullptr;
    Canvas* ownCanvas = nullptr;
    std::vector<Graphic*> graphics;
    bool masks = false;
    // Graphics are collected here and visited after the loop, so a CanvasGroup or RectTransform
    // listed after a graphic still applies to it. Disabled components are ignored: a disabled mask
    // does not clip.
    for (const auto& c : obj.components()) {
        if (!c->enabled()) {
            continue;
        }
        if (dynamic_cast<RectMask*>(c.get())) {
            masks = true;
        } else if (auto* r = dynamic_cast<RectTransform*>(c.get()); r && !rt) {
            rt = r;
        } else if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) {
            groups = g->Apply(groups);
        } else if (auto* gr = dynamic_cast<Graphic*>(c.get())) {
            graphics.push_back(gr);
        } else if (auto* cv = dynamic_cast<Canvas*>(c.get()); cv && !ownCanvas) {
            ownCanvas = cv;
        }
    }
    Rect rect;
    if (rt) {
        // Must come before the visitor and the children, which read the Transform and rect settled
        // here.
        rect = rt->ApplyLayout(parentRect);
    } else if (ownCanvas == &canvas) {
        canvas.Refresh();
        rect = canvas.rect();
    }
    if (rt) {
        for (Graphic* g : graphics) {
            fn(Visit{*g, *rt, rect, groups, canvas, clip});
        }
    }
    // Set after the element's own graphics were visited, so a mask clips its descendants but not
    // itself.
    if (masks && rt) {
        const Rect own = ScreenBounds(rt->transform(), rect);
        clip.rect = clip.active ? Intersect(clip.rect, own) : own;
        clip.active = true;
    }
    for (const Transform* child : obj.transform().children()) {
        Walk(child->object(), rect, groups, canvas, clip, fn);
    }
}

template <class Fn>
void WalkAll(Fn&& fn) {
    for (Canvas* canvas : Canvas::RootCanvases()) {
        Walk(canvas->object(), Rect{}, CanvasGroup::Effect{}, *canvas, Clip{}, fn);
    }
}

}  // namespace

std::vector<UiDrawItem> UiTree::CollectDrawItems() {
    std::vector<UiDrawItem> items;
    WalkAll([&](const Visit& v) {
        UiDrawItem item;
        item.graphic = &v.graphic;
        item.image = dynamic_cast<const Image*>(&v.graphic);
        item.text = dynamic_cast<const Text*>(&v.graphic);
        // Other kinds of graphic yield no draw item, though RaycastAll can still hit them.
        if (!item.image && !item.text) {
            return;
        }
        if (item.text && item.text->text.empty()) {
            return;
        }
        Vec4 c = v.graphic.tintedColor();
        c.w *= v.groups.alpha;
        // Fully transparent does not mean out of reach: RaycastAll ignores alpha.
        if (c.w <= 0) {
            return;
        }
        item.kind = item.image ? UiDrawKind::Image : UiDrawKind::Text;
        item.color = c;
        item.canvas = &v.canvas;
        item.sortOrder = v.canvas.sortOrder;
        const Transform& t = v.rectTransform.transform();
        item.localToScreen = t.localToWorldMatrix();
        item.localRect = v.rect;
        const Rect& r = v.rect;
        Vec3 corners[4] = {
            t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
            t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
        Vec2 lo{corners[0].x, corners[0].y}, hi = lo;
        for (int i = 0; i < 4; ++i) {
            item.corners[static_cast<size_t>(i)] = {corners[i].x, corners[i].y};
            lo = {std::min(lo.x, corners[i].x), std::min(lo.y, corners[i].y)};
            hi = {std::max(hi.x, corners[i].x), std::max(hi.y, corners[i].y)};
        }
        item.screenRect = Rect::MinMax(lo, hi);
        if (v.clip.active) {
            // The test uses the bounds, so a rotated element can be kept though none of it falls
            // inside the mask.
            const Rect shown = Intersect(item.screenRect, v.clip.rect);
            if (shown.width <= 0 || shown.height <= 0) {
                return;
            }
            item.clipped = true;
            item.clipRect = v.clip.rect;
        }
        item.pixelScale = t.lossyScale().x;
        if (item.image) {
            item.sprite = item.image->sprite.get();
            item.drawRect = item.image->DrawRect(r);
            item.fillRect = item.image->FillRect(item.drawRect);
        } else {
            item.fontSizePixels = item.text->resolvedFontSize() * item.pixelScale;
        }
        items.push_back(item);
    });
    return items;
}

std::vector<UiHit> UiTree::RaycastAll(Vec2 screenPoint) {
    std::vector<UiHit> hits;
    WalkAll([&](const Visit& v) {
        if (!v.graphic.raycastTarget || !v.groups.blocksRaycasts) {
            return;
        }
        if (v.clip.active && !v.clip.rect.Contains(screenPoint)) {
            return;
        }
        // The walk has laid this element out already.
        const Transform& t = v.rectTransform.transform();
        Vec3 scale = t.lossyScale();
        // An element scaled flat covers no area, and its transform could not be inverted.
        if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) {
            return;
        }
        // Using the element's own depth puts the point on its plane when it faces the screen, so
        // local x and y compare directly with the rect.
        Vec3 local = t.InverseTransformPoint({screenPoint.x, screenPoint.y, t.position().z});
        if (!v.rect.Contains({local.x, local.y})) {
            return;
        }
        hits.push_back({&v.graphic, v.groups.interactable});
    });
    // The walk runs back to front, while callers take front() as the topmost.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

void UiTree::ApplyLayout() {
    WalkAll([](const Visit&) {});
}

}  // namespace furrow
