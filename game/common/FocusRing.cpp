/*
 * Matches the ring's visibility to the control's selected state each frame; no control hides it.
 */
#include "game/common/FocusRing.h"

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

namespace furrow {

void FocusRing::OnUpdate() {
    Selectable* c = control.Get();
    if (Image* r = ring.Get()) {
        r->SetEnabled(c && c->state() == SelectionState::Selected);
    }
}

}  // namespace furrow
