#pragma once
// The names of the short cues that answer what the player just achieved, as a scene's
// AudioManager lists them: coins paid, an objective done.

namespace furrow::sounds {

inline constexpr const char* kCoins = "Coins";
inline constexpr const char* kObjectiveDone = "ObjectiveDone";

}  // namespace furrow::sounds
