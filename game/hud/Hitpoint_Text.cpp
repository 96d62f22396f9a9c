/*
 * Show writes the number, then schedules DelayedDisabled by its name string, so renaming that
 * method means changing the string and FURROW_CALLS too.
 */
#include "game/hud/Hitpoint_Text.h"

#include <string>

#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"

namespace furrow {

void Hitpoint_Text::Show(int damage) {
    if (hitpointText) {
        hitpointText->text = std::to_string(damage);
    }
    Invoke("DelayedDisabled", 2.0f);
}

void Hitpoint_Text::DelayedDisabled() {
    object().SetActive(false);
    Destroy(object(), 1.0f);
}

}  // namespace furrow
