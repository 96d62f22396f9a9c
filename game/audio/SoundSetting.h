#pragma once
// The game's sound switch as the options screen stores it: "soundStatus" 0 plays sound,
// any other value silences the game's own sources. The key lives here, below the level flow
// that also names it (Level_Manager::isSound_Disable), so the sound code needs nothing above.

#include <string_view>

#include "engine/prefs/Prefs.h"

namespace furrow {

inline constexpr std::string_view kSoundStatusKey = "soundStatus";

inline bool GameSoundIsOff() {
    return Prefs::GetInt(kSoundStatusKey, 0) != 0;
}

}  // namespace furrow
