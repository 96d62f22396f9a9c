/*
 * Works out a control's state on demand from its flags, the shared focus and the hovered control,
 * and turns it into a tint. Only the press is stored per control; pointer events change it and
 * refresh the tint at once, while OnAfterUpdate picks up changes made elsewhere, such as a moved
 * focus.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiKind.h"

namespace furrow {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::EffectOn(object()).interactable;
}

SelectionState Selectable::state() const {
    // Tested first, so a control switched off while held shows as disabled, not pressed.
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (_pressed) {
        return SelectionState::Pressed;
    }
    if (_focused.Get() == this) {
        return SelectionState::Selected;
    }
    if (UiEventSystem::hovered() == this) {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

Graphic* Selectable::target() const {
    // A reference that is set gets no fallback to the object's own graphic. The result may be
    // null, which callers check.
    return targetGraphic.IsEmpty() ? FirstOfKind<Graphic>(object(), UiKind::Graphic)
                                   : targetGraphic.Get();
}

void Selectable::OnPointerDown(const PointerEvent&) {
    // A press on an unusable control isn't remembered, so enabling it before the release doesn't
    // show it as pressed.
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
    // Without this the control could come back still looking held.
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
        case SelectionState::Highlighted:
            g->SetTint(colors.highlightedColor);
            break;
        case SelectionState::Selected:
            g->SetTint(colors.selectedColor);
            break;
    }
}

}  // namespace furrow
