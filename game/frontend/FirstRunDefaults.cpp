#include "game/frontend/FirstRunDefaults.h"

#include "engine/prefs/Prefs.h"
#include "game/frontend/UI_Handler.h"
#include "game/keys/KeyRanges.h"
#include "game/level/Level_Manager.h"

namespace furrow {

void ApplyFirstRunDefaults() {
    // A level count below 1 would lock every level, a negative balance every purchase.
    keys::RepairSavedValues(Prefs::Store());
    if (Prefs::GetInt(Level_Manager::money, -1) == -1) {
        Prefs::SetInt(Level_Manager::money, 0);
    }
    if (Prefs::GetInt(UI_Handler::UnlockedLevels, 0) == 0) {
        Prefs::SetInt(UI_Handler::UnlockedLevels, 1);
    }
    if (Prefs::GetInt(UI_Handler::UnlockedCharacters[0], 0) == 0) {
        Prefs::SetInt(UI_Handler::UnlockedCharacters[0], 1);
    }
    // Written even when they read 0, so the keys exist: sound on, drag steering.
    if (Prefs::GetInt(Level_Manager::isSound_Disable, 0) == 0) {
        Prefs::SetInt(Level_Manager::isSound_Disable, 0);
    }
    if (Prefs::GetInt(UI_Handler::controlUsed, 0) == 0) {
        Prefs::SetInt(UI_Handler::controlUsed, 0);
    }
}

}  // namespace furrow
