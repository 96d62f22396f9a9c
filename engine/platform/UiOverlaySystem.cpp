/*
 * Draws the UI unless the backend is suspended, but calls FinishFrame in either case, after any
 * drawing.
 */
#include "engine/platform/UiOverlaySystem.h"

#include "engine/platform/GlRenderBackend.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiTree.h"

namespace furrow {

void UiOverlaySystem::OnRender() {
    if (!_backend.suspended()) {
        _backend.DrawUi(UiTree::CollectDrawItems(), Screen::size());
    }
    _backend.FinishFrame();
}

}  // namespace furrow
