/*
 * Registers the game's scenes with the scene manager and decides what each one is built from.
 * Registration only stores builders; a level file is read when its scene is built, using the level
 * index current at that moment. A file that fails to load or names the wrong level leads to the
 * error screen, while a good one goes on to the level builder. Sounds are loaded separately and
 * handed to the scenes that play them.
 */
#include "content/scenes/Scenes.h"

#include <string>
#include <system_error>

#include "content/art/FarmEffects.h"
#include "content/scenes/FrontendScenes.h"
#include "content/scenes/LegacyScenes.h"
#include "content/scenes/LevelScene.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "game/level/Level_Manager.h"
#include "game/level/SceneNames.h"

namespace furrow::content {

namespace {

// One sandbox plot in the row at z = 24: only name, crop, status and x vary, and the rest keeps
// the layout's defaults.
FarmFieldLayout Plot(std::string name, FarmType crop, CropStatus status, float x) {
    FarmFieldLayout layout;
    layout.name = std::move(name);
    layout.farmType = crop;
    layout.status = status;
    layout.centre = {x, 0, 24};
    return layout;
}

// Pairs a file's name, without its extension, with the FarmSounds member it fills, so that one
// loop can load them all.
struct SoundFile {
    const char* name;
    std::shared_ptr<AudioClip> FarmSounds::*clip;
};

// A new clip needs a row here to be loaded: {"Coins", &FarmSounds::coins} reads Coins.wav into
// sounds.coins.
constexpr SoundFile kSoundFiles[] = {
    {"Button", &FarmSounds::button},
    {"Typing", &FarmSounds::typing},
    {"TaskComplete", &FarmSounds::taskComplete},
    {"Coins", &FarmSounds::coins},
    {"ObjectiveDone", &FarmSounds::objectiveDone},
    {"Music", &FarmSounds::music},
    {"EngineHum", &FarmSounds::engineHum},
    {"Work_Plaining_Machine", &FarmSounds::workPlaining},
    {"Work_Plowing_Machine", &FarmSounds::workPlowing},
    {"Work_Seeding_Machine", &FarmSounds::workSeeding},
    {"Work_Watering_Machine", &FarmSounds::workWatering},
    {"Work_Spraying_Machine", &FarmSounds::workSpraying},
    {"Work_Harvestor", &FarmSounds::workHarvester},
};

}  // namespace

FarmSounds LoadFarmSounds(const std::filesystem::path& soundsDir) {
    FarmSounds sounds;
    // Passing an error code makes the filesystem checks return false on failure instead of
    // throwing, so an unreadable path is handled like a missing one.
    std::error_code ec;
    if (!std::filesystem::is_directory(soundsDir, ec)) {
        Log::Warning("[audio] no sounds folder at " + soundsDir.string() +
                     "; the farm plays its placeholder sounds");
        return sounds;
    }
    for (const SoundFile& f : kSoundFiles) {
        const std::filesystem::path file = soundsDir / (std::string(f.name) + ".wav");
        if (!std::filesystem::is_regular_file(file, ec)) {
            Log::Warning("[audio] no sound file " + file.string());
            continue;
        }
        // A file that cannot be decoded is logged by the reader and stays empty.
        sounds.*f.clip = LoadWav(file.string());
    }
    return sounds;
}

FarmSceneOptions SandboxOptions() {
    FarmSceneOptions options;
    options.withLevelFlow = false;
    // The plots stand in the row of the two fields, each ahead of the machine that works it.
    options.fields = {
        WheatField(),
        CornField(),
        Plot("RipeWheatPlot", FarmType::Wheat, CropStatus::Riped, -36),
        Plot("SownPlot", FarmType::Wheat, CropStatus::SowedSeeds, -16),
        Plot("WateredPlot", FarmType::Wheat, CropStatus::Waterd, -8),
        Plot("ClearingPlot", FarmType::Corn, CropStatus::Cultivated, 8),
        Plot("PloughedPlot", FarmType::Wheat, CropStatus::Plowed, 16),
    };
    return options;
}

namespace {

// Level indices count from 0, so the valid ones end at Total_Levels - 1; a negative index, or
// Total_Levels itself, gives 0.
int PlayableLevel(int level) {
    return level >= 0 && level < Level_Manager::Total_Levels ? level : 0;
}

// Builds the level from `file`, or the error screen when the file cannot be used.
// The town is no level of its own: its objective panel shows the town's task from its file.
void BuildLevelOrError(Scene& scene, const std::filesystem::path& file, int level,
                       const FarmSounds& sounds, bool ownObjective = false) {
    LevelLoadResult loaded = LoadLevelFile(file);
    // The number inside the file is checked only when the file gives one, and the city's file is
    // exempt because it is opened with whatever level is current. A file saying 3 that is opened
    // as level 4 is refused.
    if (loaded.level && loaded.level->level && *loaded.level->level != level &&
        file.filename() != kCityLevelFile) {
        loaded.error = file.filename().string() + ": level: says level " +
                       std::to_string(*loaded.level->level) + ", but the file is level " +
                       std::to_string(level) + "'s";
        // Emptying the result sends a mismatch down the same path as a file that failed to load,
        // so both are logged and shown in one place.
        loaded.level.reset();
    }
    if (!loaded.level) {
        Log::Error("[level] level " + std::to_string(level) + " cannot be played: " + loaded.error);
        BuildLevelErrorScene(scene, loaded.error, std::string(kFarmScene));
        return;
    }
    // Only the handles in `built` end with this function; the objects themselves belong to the
    // scene.
    LevelScene built = BuildLevelScene(scene, *loaded.level, level, sounds);
    if (ownObjective) {
        ShowOwnObjective(built, *loaded.level);
    }
}

}  // namespace

std::filesystem::path LevelFilePath(const std::filesystem::path& levelsDir, int level) {
    return levelsDir / LevelFileName(PlayableLevel(level));
}

void RegisterScenes(SceneManager& scenes, const FarmSounds& sounds,
                    const std::filesystem::path& levelsDir) {
    // The builders capture the sounds and the folder by value because they run on each scene load,
    // after RegisterScenes has returned and its arguments may be gone.
    auto sandbox = [sounds](Scene& scene) {
        FarmSceneOptions options = SandboxOptions();
        options.sounds = sounds;
        WireFarmEffects(scene, BuildFarmScene(scene, options));
    };
    // The pages the game ships lie beside its level files.
    FrontendLinks::FromBuild(levelsDir.empty() ? levelsDir : levelsDir.parent_path()).Apply();
    // The splash opens the game, so it is first in build order.
    scenes.Register(kSplashScene, [sounds](Scene& scene) { BuildSplashScene(scene, sounds); });
    scenes.Register(std::string(SceneNames::MainMenu),
                    [sounds](Scene& scene) { BuildMainMenuScene(scene, sounds); });
    scenes.Register(std::string(kFarmScene), sandbox);
    scenes.Register(std::string(SceneNames::Gameplay), [sounds, levelsDir](Scene& scene) {
        // Read inside the builder, not at registration, so that choosing another level and loading
        // this scene again builds that level. The index is limited here as well as in
        // LevelFilePath because the level builder indexes arrays with it.
        const int level = PlayableLevel(Level_Manager::levels);
        BuildLevelOrError(scene, LevelFilePath(levelsDir, level), level, sounds);
    });
    scenes.Register(std::string(SceneNames::Gameplay_city), [sounds, levelsDir](Scene& scene) {
        const int level = PlayableLevel(Level_Manager::levels);
        // The final argument makes the objective panel show the city file's first line. The level
        // index still goes along, since the farm's level time and environment are stored under it.
        BuildLevelOrError(scene, levelsDir / kCityLevelFile, level, sounds, true);
    });
    // The legacy menu's play opens the scene after it in the build: the race.
    scenes.Register(std::string(kLegacyMenuScene),
                    [](Scene& scene) { BuildLegacyMenuScene(scene); });
    scenes.Register(std::string(kLegacyRaceScene),
                    [](Scene& scene) { BuildLegacyRaceScene(scene); });
}

}  // namespace furrow::content
