#include "engine/ui/UiTree.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace furrow {
namespace {

struct Visit {
    Graphic& graphic;
    const RectTransform& rectTransform;
    const Rect& rect;
    const CanvasGroup::Effect& groups;
    const Canvas& canvas;
};

template <class Fn>
void Walk(const SceneObject& obj, const Rect& parentRect, CanvasGroup::Effect groups,
          const Canvas& canvas, Fn& fn) {
    if (!obj.activeInHierarchy()) {
        return;
    }
    const RectTransform* rt = nullptr;
    Canvas* ownCanvas = nullptr;
    std::vector<Graphic*> graphics;
    for (const auto& c : obj.components()) {
        if (!c->enabled()) {
            continue;
        }
        if (auto* r = dynamic_cast<RectTransform*>(c.get()); r && !rt) {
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
        rect = rt->ApplyLayout(parentRect);
    } else if (ownCanvas == &canvas) {
        canvas.Refresh();
        rect = canvas.rect();
    }
    if (rt) {
        for (Graphic* g : graphics) {
            fn(Visit{*g, *rt, rect, groups, canvas});
        }
    }
    for (const Transform* child : obj.transform().children()) {
        Walk(child->object(), rect, groups, canvas, fn);
    }
}

template <class Fn>
void WalkAll(Fn&& fn) {
    for (Canvas* canvas : Canvas::RootCanvases()) {
        Walk(canvas->object(), Rect{}, CanvasGroup::Effect{}, *canvas, fn);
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
        if (!item.image && !item.text) {
            return;
        }
        if (item.text && item.text->text.empty()) {
            return;
        }
        Vec4 c = v.graphic.tintedColor();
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
        // The walk has laid this element out already.
        const Transform& t = v.rectTransform.transform();
        Vec3 scale = t.lossyScale();
        if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) {
            return;
        }
        Vec3 local = t.InverseTransformPoint({screenPoint.x, screenPoint.y, t.position().z});
        if (!v.rect.Contains({local.x, local.y})) {
            return;
        }
        hits.push_back({&v.graphic, v.groups.interactable});
    });
    std::reverse(hits.begin(), hits.end());
    return hits;
}

void UiTree::ApplyLayout() {
    WalkAll([](const Visit&) {});
}

}  // namespace furrow
