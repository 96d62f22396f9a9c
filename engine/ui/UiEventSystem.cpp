/*
 * Turns pointer input into handler calls: a raycast through UiTree gives the topmost graphic, and
 * a walk up its parents finds who handles it. A press stores the handler and the drag target under
 * the pointer's id, and later moves and the release go to those, whatever lies under the pointer
 * by then. A move or release for an id with no press held does nothing. Hover is kept apart from
 * presses: the hovered handler is shared by all instances, the point and layout revision it was
 * found at are not.
 */
#include "engine/ui/UiEventSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiTree.h"

namespace furrow {
namespace {

PointerHandler* AsHandler(Component* c) {
    return c ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

DragHandler* AsDragHandler(Component* c) {
    return c ? dynamic_cast<DragHandler*>(c) : nullptr;
}

struct Target {
    Graphic* hit = nullptr;
    Component* handler = nullptr;
    Component* dragHandler = nullptr;
};

Target TopmostAt(Vec2 screenPoint) {
    std::vector<UiHit> hits = UiTree::RaycastAll(screenPoint);
    if (hits.empty()) {
        return {};
    }
    Target t{hits.front().graphic, nullptr, nullptr};
    // Only the front hit counts: a graphic that receives no events still covers those beneath it,
    // leaving both handlers null.
    if (hits.front().receivesEvents) {
        t.handler = UiEventSystem::FindHandler(t.hit->object());
        t.dragHandler = UiEventSystem::FindDragHandler(t.hit->object());
    }
    return t;
}

}  // namespace

Component* UiEventSystem::FindHandler(SceneObject& obj) {
    for (Transform* t = &obj.transform(); t; t = t->parent()) {
        for (const auto& c : t->object().components()) {
            // A disabled handler is passed over and the walk goes on, so a press on it can land on
            // a handler further up.
            if (c->isActiveAndEnabled() && AsHandler(c.get())) {
                return c.get();
            }
        }
    }
    return nullptr;
}

Component* UiEventSystem::FindDragHandler(SceneObject& obj) {
    for (Transform* t = &obj.transform(); t; t = t->parent()) {
        for (const auto& c : t->object().components()) {
            if (c->isActiveAndEnabled() && AsDragHandler(c.get())) {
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
    p.dragging = false;
    p.pressPosition = screenPoint;
    p.pressed = target.handler;
    p.dragTarget = target.dragHandler;
    // The entry is filled in first, so a handler that asks IsPointerDown already gets true.
    if (PointerHandler* h = AsHandler(target.handler)) {
        h->OnPointerDown({pointerId, screenPoint, screenPoint, target.hit});
    }
}

void UiEventSystem::PointerHover(Vec2 screenPoint) {
    _hovered = TopmostAt(screenPoint).handler;
    _hoverPoint = screenPoint;
    _hoverLayout = UiTree::layoutRevision();
    _hoverKnown = true;
}

void UiEventSystem::RefreshHover(Vec2 screenPoint) {
    if (!_hoverKnown || screenPoint != _hoverPoint || UiTree::layoutRevision() != _hoverLayout) {
        PointerHover(screenPoint);
    }
}

void UiEventSystem::ClearHover() {
    _hovered = nullptr;
    // Makes the next RefreshHover look again even at the same point and layout.
    _hoverKnown = false;
}

Component* UiEventSystem::hovered() {
    return _hovered.Get();
}

void UiEventSystem::PointerMove(Vec2 screenPoint, int pointerId) {
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end() || !it->second.down) {
        return;
    }
    Pointer& p = it->second;
    const PointerEvent e{pointerId, screenPoint, p.pressPosition, nullptr};
    Component* dragTarget = p.dragTarget.Get();
    // Distance is taken from the press, not the last move: from (0, 0), moves to (3, 0) and (3, 4)
    // measure 3 and 5.
    if (!p.dragging && dragTarget && dragTarget->isActiveAndEnabled() &&
        (screenPoint - p.pressPosition).Length() >= DragHandler::kDragThreshold) {
        PointerHandler* pressed = AsHandler(p.pressed.Get());
        if (!pressed || !pressed->HoldsPointerDrags()) {
            // The press becomes a drag: the control under it lets go without a click.
            p.pressed = nullptr;
            p.dragging = true;
            if (pressed) {
                pressed->OnPointerUp(e);
            }
            AsDragHandler(dragTarget)->OnBeginDrag(e);
        }
    }
    // The move that starts a drag also gets here, so OnBeginDrag is followed at once by OnDrag
    // with the same event.
    if (p.dragging) {
        if (dragTarget && dragTarget->isActiveAndEnabled()) {
            AsDragHandler(dragTarget)->OnDrag(e);
        }
        return;
    }
    if (PointerHandler* h = AsHandler(p.pressed.Get())) {
        h->OnPointerDrag(e);
    }
}

void UiEventSystem::PointerUp(Vec2 screenPoint, int pointerId) {
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end() || !it->second.down) {
        return;
    }
    // Copied and erased before any callback, so a handler that presses the same id again starts a
    // fresh entry.
    Pointer p = it->second;
    _pointers.erase(it);
    if (p.dragging) {
        // Unlike OnDrag, the end also reaches a target disabled meanwhile.
        if (Component* d = p.dragTarget.Get()) {
            AsDragHandler(d)->OnEndDrag({pointerId, screenPoint, p.pressPosition, nullptr});
        }
        return;
    }
    Component* pressed = p.pressed.Get();
    if (!pressed) {
        return;
    }
    // Looked up before OnPointerUp, so changes made by that handler don't alter what the release
    // hit.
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
    // Hits that receive no events count too.
    return !UiTree::RaycastAll(screenPoint).empty();
}

bool UiEventSystem::IsPointerDown(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it != _pointers.end() && it->second.down;
}

void UiEventSystem::OnFrameBegin() {
    UiTree::ApplyLayoutIfChanged();
}

}  // namespace furrow
