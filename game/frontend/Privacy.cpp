/*
 * Hides the panel, and does nothing if the panel is gone.
 */
#include "game/frontend/Privacy.h"

#include "engine/core/SceneObject.h"

namespace furrow {

void Privacy::OnPrivacy() {
    if (SceneObject* panel = PrivacyPanel.Get()) {
        panel->SetActive(false);
    }
}

}  // namespace furrow
