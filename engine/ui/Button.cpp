/*
 * Tests interactability when the click arrives, not when the press began.
 */
#include "engine/ui/Button.h"

namespace furrow {

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

}  // namespace furrow
