#pragma once
// Builds a level from its file: the farm (fields, vehicles, parked machines, scenery) laid
// out as the file says, and inside the level's environment object (Level_Manager::env_Objects)
// the objective zones, the guidance markers, the gate and the objective script, wired to the
// scene's objects by name. The environment is what the level manager activates, so the
// script starts when the level does.

#include <map>
#include <string>

#include "content/levels/LevelFile.h"
#include "content/scenes/FarmSceneBuilder.h"

namespace furrow::content {

struct LevelScene {
    FarmScene farm;
    // The level's environment object and the named objects of the level: vehicles, zones,
    // guides, the gate.
    Ref<SceneObject> environment;
    std::map<std::string, Ref<SceneObject>, std::less<>> objects;
    Ref<Component> script;
};

// The farm builder's options for a level: its fields, poses, scenery and sky, with the time
// limit under `levelIndex`.
FarmSceneOptions LevelSceneOptions(const LevelDefinition& level, int levelIndex,
                                   const FarmSounds& sounds);

// The objective panel shows the level file's first line instead of the mission table's row
// for the level index: for a scene that is not one of the ten levels (the town).
void ShowOwnObjective(const LevelScene& built, const LevelDefinition& level);

LevelScene BuildLevelScene(Scene& scene, const LevelDefinition& level, int levelIndex,
                           const FarmSounds& sounds = {});

// What a player sees when a level cannot be built: the file, the entry and the reason, and a
// button back to `backScene`.
void BuildLevelErrorScene(Scene& scene, const std::string& error, const std::string& backScene);

}  // namespace furrow::content
