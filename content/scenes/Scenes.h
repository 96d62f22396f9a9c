#pragma once
// The game's scenes by name, as the scene manager builds them.
//
// "Farm": the sandbox. The whole farm with HUD, touch controls, camera and audio, but no
// level frame: no objective panel, no clock, time runs from the first frame. Its fields are
// set so that every machine has something to work straight ahead of where it stands:
//   WheatField    wheat  Plained            (0, 0, 24)    the plough
//   CornField     corn   Riped              (-26, 0, 24)  the corn harvester
//   RipeWheatPlot wheat  Riped              (-36, 0, 24)  the wheat harvester
//   SownPlot      wheat  SowedSeeds         (-16, 0, 24)  the watering rig
//   WateredPlot   wheat  Waterd             (-8, 0, 24)   the sprayer
//   ClearingPlot  corn   Cultivated         (8, 0, 24)    the land clearer
//   PloughedPlot  wheat  Plowed             (16, 0, 24)   the seeder
// Each field is worked once: the game never resets a field's progress within a scene.

#include <filesystem>
#include <string_view>

#include "content/scenes/FarmSceneBuilder.h"
#include "engine/core/SceneManager.h"

namespace furrow::content {

inline constexpr std::string_view kFarmScene = "Farm";
// The city scene's layout, beside the level files.
inline constexpr std::string_view kCityLevelFile = "city.json";

// The sandbox's options, for tools and tests that build it by hand.
FarmSceneOptions SandboxOptions();

// The farm's clips from the WAV files the build synthesises into <assets>/sounds, named as
// the clips are (Button.wav, EngineHum.wav, Work_Plowing_Machine.wav, ...). A file that is
// missing or unreadable costs one log line and leaves its clip empty, so the scene falls
// back to its placeholder; a missing folder is one line for all of them.
FarmSounds LoadFarmSounds(const std::filesystem::path& soundsDir);

// The level files of a level index: levelNN.json in `levelsDir`. An index outside the ten
// levels is read as level 0 (Level_Manager does the same).
std::filesystem::path LevelFilePath(const std::filesystem::path& levelsDir, int level);

// Registers every scene this layer builds, in build order: "Splash" (index 0), "MainMenu 1",
// the sandbox, "Gameplay" (the level of Level_Manager::levels, from its file in `levelsDir`)
// and "Gameplay_city". The pages the game ships (its privacy policy) are read from the
// folder beside `levelsDir`, <assets>/pages. A level whose
// file cannot be used opens a screen that names the file, the entry and the reason, with a
// way back; the error is logged once. Every farm scene plays `sounds`.
void RegisterScenes(SceneManager& scenes, const FarmSounds& sounds = {},
                    const std::filesystem::path& levelsDir = {});

}  // namespace furrow::content
