#include "game/frontend/FirstRunDefaults.h"

#include "engine/prefs/Prefs.h"
#include "game/level/Level_Manager.h"

namespace furrow {

void ApplyFirstRunDefaults() {
    if (Prefs::GetInt(Level_Manager::money, -1) == -1) {
        Prefs::SetInt(Level_Manager::money, 0);
    }
    if (Prefs::GetInt("unlockedlevel", 0) == 0) {
        Prefs::SetInt("unlockedlevel", 1);
    }
    if (Prefs::GetInt("c1", 0) == 0) {
        Prefs::SetInt("c1", 1);
    }
    // Written even when they read 0, so the keys exist: sound on, drag steering.
    if (Prefs::GetInt(Level_Manager::isSound_Disable, 0) == 0) {
        Prefs::SetInt(Level_Manager::isSound_Disable, 0);
    }
    if (Prefs::GetInt("controlUsed", 0) == 0) {
        Prefs::SetInt("controlUsed", 0);
    }
}

}  // namespace furrow
