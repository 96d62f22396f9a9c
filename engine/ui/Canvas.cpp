/*
 * Fits root canvases to the screen and keeps the list of canvases that the UI starts from.
 * Enabling a canvas enters it in a shared registry, disabling it takes it out, and RootCanvases
 * filters and sorts what is there. The size, the rect and the Transform scale set by Refresh all
 * come from scaleFactor, so a canvas's area times its scale gives the screen again.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Screen.h"

namespace furrow {
namespace {

// The draw list and every pointer event start from the canvases; walking the scene for
// them would cost as much as the 3D content.
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

}  // namespace

void Canvas::OnEnable() {
    auto& reg = Registry();
    std::erase_if(reg, [](const Ref<Canvas>& r) { return !r.IsAlive(); });
    reg.emplace_back(this);
    Refresh();
}

void Canvas::OnDisable() {
    std::erase_if(Registry(),
                  [this](const Ref<Canvas>& r) { return !r.IsAlive() || r.Get() == this; });
}

Vec2 Canvas::ScreenSize() {
    return Screen::size();
}

float Canvas::scaleFactor(Vec2 screen) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
        return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    }
    // Guards the divisions and logarithms below: a zero-sized screen or reference falls back to a
    // factor of 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 ||
        screen.y <= 0) {
        return 1.0f;
    }
    // With an 800x600 reference, a 1600x600 screen gives logarithms 1 and 0; a match of 0.5 blends
    // them to 0.5, a factor of about 1.41.
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    const float base = std::exp2(Lerp(logW, logH, Clamp01(matchWidthOrHeight)));
    const float scaled = base * (uiScale > 0 ? uiScale : 1.0f);
    if (minimumSize.x <= 0 || minimumSize.y <= 0) {
        // A layout that has not said what it needs is only ever made smaller.
        return std::min(scaled, base);
    }
    // As large as asked, but never so large that the layout's area would not fit.
    const Vec2 room{std::max(screen.x - reservedPixels.x, 1.0f),
                    std::max(screen.y - reservedPixels.y, 1.0f)};
    // With a base of 1, a uiScale of 1.5, a 1280x720 screen, a minimumSize of 1000x500 and 280
    // pixels reserved in x, the caps are 1000/1000 and 720/500, so the result is 1.
    return std::min(scaled, std::min(room.x / minimumSize.x, room.y / minimumSize.y));
}

Vec2 Canvas::size(Vec2 screen) const {
    return screen / scaleFactor(screen);
}

Rect Canvas::rect(Vec2 screen) const {
    Vec2 s = size(screen);
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // The walk does not stop at the first match: each enabled canvas further up replaces the last,
    // which leaves the outermost.
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        for (const auto& c : t->object().components()) {
            if (UiKindOf(*c) == UiKind::Canvas && c->enabled()) {
                root = static_cast<Canvas*>(c.get());
            }
        }
    }
    return root;
}

bool Canvas::isRootCanvas() const {
    return rootCanvas() == this;
}

void Canvas::Refresh(Vec2 screen) const {
    if (!isRootCanvas()) {
        return;
    }
    Transform& t = transform();
    float s = scaleFactor(screen);
    Vec3 centre{screen.x * 0.5f, screen.y * 0.5f, 0};
    if (t.localScale() != Vec3{s, s, s}) {
        t.SetLocalScale({s, s, s});
    }
    if (t.position() != centre) {
        t.SetPosition(centre);
    }
    if (t.rotation() != Quat::Identity()) {
        t.SetRotation(Quat::Identity());
    }
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& r : Registry()) {
        Canvas* c = r.Get();
        if (c && c->isActiveAndEnabled() && c->isRootCanvas()) {
            out.push_back(c);
        }
    }
    // The sort must be stable: canvases of equal sortOrder keep registry order, and one that is
    // disabled and enabled again goes to the back, so it comes after its equals.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

}  // namespace furrow
