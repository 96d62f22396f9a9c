#pragma once
// The game's sound switch as the options screen stores it: "soundStatus" 0 plays sound,
// any other value silences the game's own sources.

#include "engine/prefs/Prefs.h"
#include "game/keys/PrefKeys.h"

namespace furrow {

inline bool GameSoundIsOff() {
    return Prefs::GetInt(keys::isSound_Disable, 0) != 0;
}

}  // namespace furrow
