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

#include <string_view>

#include "content/FarmSceneBuilder.h"
#include "engine/core/SceneManager.h"

namespace furrow::content {

inline constexpr std::string_view kFarmScene = "Farm";

// The sandbox's options, for tools and tests that build it by hand.
FarmSceneOptions SandboxOptions();

// Registers every scene this layer builds, in build order; the splash, menu and gameplay
// scenes join the sandbox here as they are built.
void RegisterScenes(SceneManager& scenes);

}  // namespace furrow::content
