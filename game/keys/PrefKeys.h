#pragma once
// The names of the saved settings and progress that more than one game folder reads or
// writes. They live at the bottom of the game, below every folder that names them, so the
// shop, the adverts, the level flow and the menu can agree on a key without including each
// other. The classes that have always owned a key still expose it under its old name
// (Level_Manager::money, UI_Handler::UnlockedLevels), bound to the string here.

#include <array>
#include <string>
#include <string_view>

namespace furrow::keys {

// Coins the player holds. First run: 0.
inline const std::string money = "money";
// Levels the player may start, counted from one. First run: 1.
inline const std::string UnlockedLevels = "unlockedlevel";
// One per vehicle, 1 once bought. First run: the first vehicle is free ("c1" 1).
inline const std::array<std::string, 4> UnlockedCharacters = {"c1", "c2", "c3", "c4"};
// One per weapon of the older weapon step, 1 once bought.
inline const std::array<std::string, 4> UnlockedWeapons = {"w1", "w2", "w3", "w4"};
// The steering the settings panel chose: 0 buttons, 1 tilt. First run: 0.
inline const std::string controlUsed = "controlUsed";
// 0 plays the game's sound, any other value silences its own sources. First run: 0.
inline const std::string isSound_Disable = "soundStatus";
// The game's own sound volume, 0..1, kept by the audio manager. Never stored: 1.
inline const std::string Sound = "Sound";
// The rate-us prompt: the count the level end keeps (first run 0), and "yes" once rated
// ("no" until then).
inline const std::string rateus = "rateus";
inline const std::string isRated = "israted";
// Tutorial and leaderboard names the menu has always carried; nothing reads them yet.
inline const std::string isUp_Tutorial = "upTutorial";
inline const std::string isJump_Tutorial = "jumpTutorial";
inline const std::string changeLane_Tutorial = "changeLane";
inline const std::string isDown_Tutorial = "downTutorial";
inline const std::string Leaderboard = "leaderboard";

// Accessibility, each 0 or 1, first run 0: captions for the sounds that carry meaning on the
// HUD; no camera sway and no pulsing guides; brake and camera orbit latched by one press
// instead of held.
inline constexpr std::string_view Captions = "Captions";
inline constexpr std::string_view ReducedMotion = "ReducedMotion";
inline constexpr std::string_view BrakeToggles = "BrakeToggles";
inline constexpr std::string_view OrbitToggles = "OrbitToggles";

}  // namespace furrow::keys
