#include "engine/ui/UiEventSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiTree.h"

namespace furrow {
namespace {

PointerHandler* AsHandler(Component* c) {
    return c ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

struct Target {
    Graphic* hit = nullptr;
    Component* handler = nullptr;
};

Target TopmostAt(Vec2 screenPoint) {
    std::vector<UiHit> hits = UiTree::RaycastAll(screenPoint);
    if (hits.empty()) {
        return {};
    }
    Target t{hits.front().graphic, nullptr};
    if (hits.front().receivesEvents) {
        t.handler = UiEventSystem::FindHandler(t.hit->object());
    }
    return t;
}

}  // namespace

Component* UiEventSystem::FindHandler(SceneObject& obj) {
    for (Transform* t = &obj.transform(); t; t = t->parent()) {
        for (const auto& c : t->object().components()) {
            if (c->isActiveAndEnabled() && AsHandler(c.get())) {
                return c.get();
            }
        }
    }
    return nullptr;
}

void UiEventSystem::PointerDown(Vec2 screenPoint, int pointerId) {
    Target target = TopmostAt(screenPoint);
    Pointer& p = _pointers[pointerId];
    p.down = true;
    p.pressPosition = screenPoint;
    p.pressed = target.handler;
    if (PointerHandler* h = AsHandler(target.handler)) {
        h->OnPointerDown({pointerId, screenPoint, screenPoint, target.hit});
    }
}

void UiEventSystem::PointerHover(Vec2 screenPoint) {
    _hovered = TopmostAt(screenPoint).handler;
}

void UiEventSystem::ClearHover() {
    _hovered = nullptr;
}

Component* UiEventSystem::hovered() {
    return _hovered.Get();
}

void UiEventSystem::PointerMove(Vec2 screenPoint, int pointerId) {
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end() || !it->second.down) {
        return;
    }
    if (PointerHandler* h = AsHandler(it->second.pressed.Get())) {
        h->OnPointerDrag({pointerId, screenPoint, it->second.pressPosition, nullptr});
    }
}

void UiEventSystem::PointerUp(Vec2 screenPoint, int pointerId) {
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end() || !it->second.down) {
        return;
    }
    Pointer p = it->second;
    _pointers.erase(it);
    Component* pressed = p.pressed.Get();
    if (!pressed) {
        return;
    }
    Target target = TopmostAt(screenPoint);
    PointerEvent e{pointerId, screenPoint, p.pressPosition, target.hit};
    AsHandler(pressed)->OnPointerUp(e);
    // The up handler may have disabled or destroyed things; click only what still stands.
    if (target.handler == pressed && p.pressed.IsAlive() && pressed->isActiveAndEnabled()) {
        AsHandler(pressed)->OnPointerClick(e);
    }
}

void UiEventSystem::Tap(Vec2 screenPoint, int pointerId) {
    PointerDown(screenPoint, pointerId);
    PointerUp(screenPoint, pointerId);
}

bool UiEventSystem::IsPointerOverUi(Vec2 screenPoint) {
    return !UiTree::RaycastAll(screenPoint).empty();
}

bool UiEventSystem::IsPointerDown(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it != _pointers.end() && it->second.down;
}

void UiEventSystem::OnFrameBegin() {
    UiTree::ApplyLayout();
}

}  // namespace furrow
