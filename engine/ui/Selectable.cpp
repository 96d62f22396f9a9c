#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace furrow {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::EffectOn(object()).interactable;
}

SelectionState Selectable::state() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    return _pressed ? SelectionState::Pressed : SelectionState::Normal;
}

Graphic* Selectable::target() const {
    return targetGraphic.IsEmpty() ? GetComponent<Graphic>() : targetGraphic.Get();
}

void Selectable::OnPointerDown(const PointerEvent&) {
    _pressed = IsInteractable();
    RefreshTint();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    _pressed = false;
    RefreshTint();
}

// Game code flips `interactable` at any point of the frame; the tint catches up before
// drawing.
void Selectable::OnAfterUpdate() {
    RefreshTint();
}

void Selectable::OnDisable() {
    _pressed = false;
    if (Graphic* g = target()) {
        g->SetTint({1, 1, 1, 1});
    }
}

void Selectable::RefreshTint() {
    Graphic* g = target();
    if (!g) {
        return;
    }
    if (transition == SelectableTransition::None) {
        g->SetTint({1, 1, 1, 1});
        return;
    }
    switch (state()) {
        case SelectionState::Normal:
            g->SetTint(colors.normalColor);
            break;
        case SelectionState::Pressed:
            g->SetTint(colors.pressedColor);
            break;
        case SelectionState::Disabled:
            g->SetTint(colors.disabledColor);
            break;
    }
}

}  // namespace furrow
