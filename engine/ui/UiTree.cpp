/*
 * Lays out the UI and answers drawing and pointer queries with one recursive walk over the root
 * canvases. The walk derives an object's rect from its parent's, carries group effects and the
 * mask clip downward, and hands the graphics it meets to a callback, so drawing, hit testing and
 * plain layout differ mainly in that callback. The layout pass also notes what it read in one
 * shared static record, and the change check compares live objects with it to tell whether a new
 * layout is needed. Drawing and hit queries lay out again as they walk but leave that record
 * alone.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKind.h"

namespace furrow {
namespace {

// The mask area in force at one point of the walk; `rect` carries meaning only while `active` is
// set.
struct Clip {
    bool active = false;
    Rect rect;  // screen pixels
};

// What the walk hands to its callback for one graphic. The members refer to locals of the running
// Walk call, so a callback must copy what it wants to keep.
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
    // All four corners are needed because a rotated element can have its extremes at any of them.
    const Vec3 corners[4] = {
        t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
        t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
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
    // Clamping to `lo` keeps the size from going negative: x ranges 0..10 and 20..30 give lo.x =
    // 20 and hi.x = max(20, 10) = 20, a width of 0.
    const Vec2 hi{std::max(lo.x, std::min(a.xMax(), b.xMax())),
                  std::max(lo.y, std::min(a.yMax(), b.yMax()))};
    return Rect::MinMax(lo, hi);
}

// What the layout walk read of one object; a difference shows the layout may be out of date.
struct Seen {
    // Not owned. LayoutChanged follows these pointers only after it has found the hierarchy
    // version unchanged.
    const SceneObject* object = nullptr;
    // Null at a root canvas, whose area follows the screen and not its fields.
    const RectTransform* rectTransform = nullptr;
    // Left at 0 by Of; ApplyLayout fills it in once the whole walk is done.
    std::uint32_t revision = 0;
    std::array<Vec2, 5> fields{};  // anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta
    std::uint64_t hitBits = 0;     // HitBits of its enabled graphics and groups, in order
    bool hits = false;             // it has any

    static Seen Of(const SceneObject& obj, const RectTransform* rt, std::uint64_t hitBits,
                   bool hits);
    bool Differs() const;
};

// A copy of a root canvas's settings at layout time, compared member by member with a fresh copy
// to notice edits.
struct CanvasSettings {
    const Canvas* canvas = nullptr;
    int sortOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution;
    float matchWidthOrHeight = 0;
    float constantScaleFactor = 1;

    static CanvasSettings Of(const Canvas& c);
    bool operator==(const CanvasSettings&) const = default;
};

// The record behind LayoutChanged. `valid` is false until a first ApplyLayout has completed, which
// makes the first check report a change.
struct LastLayout {
    bool valid = false;
    std::vector<Seen> seen;
    std::vector<CanvasSettings> canvases;  // the root canvases, in draw order
    Vec2 screen;
    std::uint64_t hierarchyVersion = 0;
    std::uint64_t revision = 0;
};

// What one walk reads once rather than per element.
struct WalkContext {
    Vec2 screen;
    // Set on the layout walk: every object it visits, in order, for LayoutChanged.
    std::vector<Seen>* seen = nullptr;
};

// The flags of `c` that decide what the pointer hits: 4 bits, the top one marking a graphic
// so a graphic and a group never read alike.
std::uint64_t HitBits(const Component& c, UiKind kind) {
    // A group gives 0 to 7 and a graphic 8 or 9.
    if (kind == UiKind::CanvasGroup) {
        const auto& g = static_cast<const CanvasGroup&>(c);
        return (g.interactable ? 1u : 0u) | (g.blocksRaycasts ? 2u : 0u) |
               (g.ignoreParentGroups ? 4u : 0u);
    }
    return 8u | (static_cast<const Graphic&>(c).raycastTarget ? 1u : 0u);
}

// Visits one object and then its subtree. `groups` and `clip` are taken by value, so what this
// object adds reaches its descendants but not its siblings.
template <class Fn>
void Walk(const SceneObject& obj, const Rect& parentRect, CanvasGroup::Effect groups,
          const Canvas& canvas, Clip clip, const WalkContext& ctx, Fn& fn) {
    // Leaves out the whole subtree: nothing below is laid out, recorded or visited.
    if (!obj.activeInHierarchy()) {
        return;
    }
    const RectTransform* rt = nullptr;
    bool ownCanvas = false;
    // Most elements carry one graphic; more are rare.
    Graphic* firstGraphic = nullptr;
    std::vector<Graphic*> moreGraphics;
    bool masks = false;
    std::uint64_t hitBits = 0;
    bool hits = false;
    for (const auto& c : obj.components()) {
        if (!c->enabled()) {
            continue;
        }
        const UiKind kind = UiKindOf(*c);
        switch (kind) {
            case UiKind::None:
                break;
            case UiKind::RectMask:
                masks = true;
                break;
            case UiKind::RectTransform:
                if (!rt) {
                    rt = static_cast<const RectTransform*>(c.get());
                }
                break;
            case UiKind::CanvasGroup:
                // Graphics are only collected in this loop and visited after it, so a group also
                // affects graphics listed before it on the same object.
                groups = static_cast<const CanvasGroup*>(c.get())->Apply(groups);
                // Each component appends 4 bits, so order counts: a group that is interactable and
                // blocks raycasts (3) followed by a raycast target (9) gives 3 × 16 + 9 = 57.
                hitBits = (hitBits << 4) | HitBits(*c, kind);
                hits = true;
                break;
            case UiKind::Canvas:
                ownCanvas = ownCanvas || c.get() == &canvas;
                break;
            case UiKind::Graphic:
            case UiKind::Image:
            case UiKind::Text:
                if (!firstGraphic) {
                    firstGraphic = static_cast<Graphic*>(c.get());
                } else {
                    moreGraphics.push_back(static_cast<Graphic*>(c.get()));
                }
                hitBits = (hitBits << 4) | HitBits(*c, kind);
                hits = true;
                break;
        }
    }
    // Only the object the walk starts from holds the root canvas: any canvas below it has an
    // enabled canvas above and is laid out as an ordinary element.
    const bool atRoot = ownCanvas && &obj == &canvas.object();
    // Stays a default Rect when the object has no enabled RectTransform, and its children are then
    // laid out against that.
    Rect rect;
    if (atRoot) {
        // The root takes its area from the screen size and ignores `parentRect`; this comes before
        // the children, whose layout builds on it.
        canvas.Refresh(ctx.screen);
        rect = canvas.rect(ctx.screen);
    } else if (rt) {
        rect = rt->LayOut(parentRect);
    }
    if (ctx.seen) {
        ctx.seen->push_back(Seen::Of(obj, atRoot ? nullptr : rt, hitBits, hits));
    }
    // A graphic without an enabled RectTransform beside it is never passed on.
    if (rt) {
        if (firstGraphic) {
            fn(Visit{*firstGraphic, *rt, rect, groups, canvas, clip});
        }
        for (Graphic* g : moreGraphics) {
            fn(Visit{*g, *rt, rect, groups, canvas, clip});
        }
    }
    // Done after the object's own graphics were visited, so a mask clips its descendants and not
    // itself. Nested masks narrow the clip to their overlap.
    if (masks && rt) {
        const Rect own = ScreenBounds(rt->transform(), rect);
        clip.rect = clip.active ? Intersect(clip.rect, own) : own;
        clip.active = true;
    }
    for (const Transform* child : obj.transform().children()) {
        Walk(child->object(), rect, groups, canvas, clip, ctx, fn);
    }
}

// Starts each root with an empty rect, default group effects and no clip, so nothing carries over
// from one canvas to the next.
template <class Fn>
void WalkAll(const WalkContext& ctx, const std::vector<Canvas*>& canvases, Fn&& fn) {
    for (Canvas* canvas : canvases) {
        Walk(canvas->object(), Rect{}, CanvasGroup::Effect{}, *canvas, Clip{}, ctx, fn);
    }
}

template <class Fn>
void WalkAll(Fn&& fn) {
    WalkAll(WalkContext{Screen::size()}, Canvas::RootCanvases(), fn);
}

Seen Seen::Of(const SceneObject& obj, const RectTransform* rt, std::uint64_t hitBits, bool hits) {
    Seen s;
    s.object = &obj;
    s.rectTransform = rt;
    if (rt) {
        s.fields = {rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta};
    }
    s.hitBits = hitBits;
    s.hits = hits;
    return s;
}

// Compares the live object with the record, stopping at the first difference.
bool Seen::Differs() const {
    if (object->transform().revision() != revision) {
        return true;
    }
    if (rectTransform) {
        const RectTransform& rt = *rectTransform;
        const std::array<Vec2, 5> now{rt.anchorMin, rt.anchorMax, rt.pivot, rt.anchoredPosition,
                                      rt.sizeDelta};
        if (now != fields) {
            return true;
        }
    }
    if (hits) {
        // Only the flags can have moved: the set of enabled components has not.
        std::uint64_t bits = 0;
        // Must take the same components in the same order as the loop in Walk, or equal flags
        // would pack into different numbers and read as a change.
        for (const auto& c : object->components()) {
            const UiKind kind = UiKindOf(*c);
            if (c->enabled() && (kind == UiKind::CanvasGroup || IsGraphicKind(kind))) {
                bits = (bits << 4) | HitBits(*c, kind);
            }
        }
        if (bits != hitBits) {
            return true;
        }
    }
    return false;
}

// The values are matched to the struct by position, so they must follow the order of its
// declarations.
CanvasSettings CanvasSettings::Of(const Canvas& c) {
    return {&c,
            c.sortOrder,
            c.scaleMode,
            c.referenceResolution,
            c.matchWidthOrHeight,
            c.constantScaleFactor};
}

LastLayout& Last() {
    static LastLayout last;
    return last;
}

}  // namespace

// Builds items in walk order; a return inside the callback drops just that graphic.
std::vector<UiDrawItem> UiTree::CollectDrawItems() {
    std::vector<UiDrawItem> items;
    WalkAll([&](const Visit& v) {
        UiDrawItem item;
        item.graphic = &v.graphic;
        const UiKind kind = UiKindOf(v.graphic);
        item.image = kind == UiKind::Image ? static_cast<const Image*>(&v.graphic) : nullptr;
        item.text = kind == UiKind::Text ? static_cast<const Text*>(&v.graphic) : nullptr;
        // A graphic that is neither an image nor a text yields no item, though RaycastAll can
        // still report it.
        if (!item.image && !item.text) {
            return;
        }
        if (item.text && item.text->text.empty()) {
            return;
        }
        Vec4 c = v.graphic.tintedColor();
        // Group alpha multiplies in: a tinted alpha of 0.8 under groups at 0.5 draws at 0.4.
        c.w *= v.groups.alpha;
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
            // Tests the bounds, not the exact shape: a rotated element whose bounds reach into the
            // mask is kept even if its corners lie outside. Merely touching an edge gives zero
            // width or height and drops it.
            const Rect shown = Intersect(item.screenRect, v.clip.rect);
            if (shown.width <= 0 || shown.height <= 0) {
                return;
            }
            item.clipped = true;
            item.clipRect = v.clip.rect;
        }
        // The x scale stands for both axes; a resolved font size of 20 at scale 1.5 becomes 30
        // pixels.
        item.pixelScale = t.lossyScale().x;
        if (item.image) {
            item.sprite = item.image->sprite.get();
            item.drawRect = item.image->DrawRect(r);
            // Computed from `drawRect`, so the fill applies to the image after its aspect has been
            // settled.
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
        // `interactable` is not tested here: such a graphic still counts as a hit and is reported
        // with `receivesEvents` false.
        if (!v.graphic.raycastTarget || !v.groups.blocksRaycasts) {
            return;
        }
        if (v.clip.active && !v.clip.rect.Contains(screenPoint)) {
            return;
        }
        // The walk has laid this element out already.
        const Transform& t = v.rectTransform.transform();
        Vec3 scale = t.lossyScale();
        // A scale this close to zero has no usable inverse, and the element has no area to hit.
        if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) {
            return;
        }
        // Testing in the element's own space makes the hit follow its rotation and scale, unlike a
        // test against screen bounds.
        Vec3 local = t.InverseTransformPoint({screenPoint.x, screenPoint.y, t.position().z});
        if (!v.rect.Contains({local.x, local.y})) {
            return;
        }
        hits.push_back({&v.graphic, v.groups.interactable});
    });
    // The walk runs back to front, so reversing puts the topmost hit first.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

void UiTree::ApplyLayout() {
    LastLayout& last = Last();
    // Cleared first and set again only at the end, so a half-filled record is never taken as
    // current.
    last.valid = false;
    last.seen.clear();
    last.canvases.clear();
    const WalkContext ctx{Screen::size(), &last.seen};
    const std::vector<Canvas*> canvases = Canvas::RootCanvases();
    // The callback is empty because laying out and recording happen inside the walk itself.
    WalkAll(ctx, canvases, [](const Visit&) {});
    // Poses read now are clean, so any later move of an element or of anything above it moves
    // its revision on.
    for (Seen& s : last.seen) {
        s.object->transform().position();
        s.revision = s.object->transform().revision();
    }
    for (const Canvas* c : canvases) {
        last.canvases.push_back(CanvasSettings::Of(*c));
    }
    // The size the walk used, not a second reading, so the record matches the layout that was
    // made.
    last.screen = ctx.screen;
    last.hierarchyVersion = Scene::hierarchyVersion();
    last.valid = true;
    // Not reset with the rest of the record, so callers can compare it across layouts.
    ++last.revision;
}

bool UiTree::LayoutChanged() {
    const LastLayout& last = Last();
    // These tests must come first: they are cheap, and the loops below follow stored pointers that
    // hold only while the hierarchy is unchanged.
    if (!last.valid || last.hierarchyVersion != Scene::hierarchyVersion() ||
        last.screen != Screen::size()) {
        return true;
    }
    // The same enabled canvases as before: the hierarchy has not changed.
    for (const CanvasSettings& c : last.canvases) {
        if (CanvasSettings::Of(*c.canvas) != c) {
            return true;
        }
    }
    for (const Seen& s : last.seen) {
        if (s.Differs()) {
            return true;
        }
    }
    return false;
}

bool UiTree::ApplyLayoutIfChanged() {
    if (!LayoutChanged()) {
        return false;
    }
    ApplyLayout();
    return true;
}

// 0 until the first ApplyLayout.
std::uint64_t UiTree::layoutRevision() {
    return Last().revision;
}

}  // namespace furrow
