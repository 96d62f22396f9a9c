/*
 * Moves the race on by one gate each time the player drives in: the stored count drops, this gate
 * goes dark, and either the next gate rises or the race is closed.
 */
#include "game/frontend/LegacyCheckpoint.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "game/frontend/Level_Manager1.h"
#include "game/keys/Tags.h"

namespace furrow {

void LegacyCheckpoint::OnTriggerEnter(Collider& other) {
    if (!other.object().CompareTag(Tags::Player) || !object().activeInHierarchy()) {
        return;
    }
    // Clamped at 0, so 3 becomes 2, but a count already at 0 stays there.
    const int left = std::max(Prefs::GetInt("chk") - 1, 0);
    Prefs::SetInt("chk", left);
    object().SetActive(false);
    if (SceneObject* n = next.Get()) {
        n->SetActive(true);
        return;
    }
    // Past the last gate the clock has nothing left to fail.
    if (Level_Manager1* r = race.Get()) {
        r->SetEnabled(false);
    }
    if (SceneObject* panel = finishPanel.Get()) {
        panel->SetActive(true);
    }
}

}  // namespace furrow
