/*
 * Turns a folder of WAV files into the farm's sounds and gives the scene manager a builder for the
 * sandbox farm. The builder keeps the loaded sounds, and on each run pairs them with fresh options
 * before it calls BuildFarmScene. Loading therefore has to come before registration for the sounds
 * to be heard.
 */
#include "content/Scenes.h"

#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/WavFile.h"

namespace furrow::content {

namespace {

// Height and depth are fixed here, so x alone places a plot: -36 gives the centre (-36, 0, 24).
FarmFieldLayout Plot(std::string name, FarmType crop, CropStatus status, float x) {
    FarmFieldLayout layout;
    layout.name = std::move(name);
    layout.farmType = crop;
    layout.status = status;
    layout.centre = {x, 0, 24};
    return layout;
}

// Ties a file name, without its extension, to the FarmSounds member that receives the clip. A
// further sound needs a row in the table below, or it is never loaded.
struct SoundFile {
    const char* name;
    std::shared_ptr<AudioClip> FarmSounds::*clip;
};

constexpr SoundFile kSoundFiles[] = {
    {"Button", &FarmSounds::button},
    {"Typing", &FarmSounds::typing},
    {"TaskComplete", &FarmSounds::taskComplete},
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

// Missing files cost only their own clip: the member stays as constructed and loading goes on. The
// error_code overloads make a failed lookup read as false instead of throwing.
FarmSounds LoadFarmSounds(const std::filesystem::path& soundsDir) {
    FarmSounds sounds;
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

void RegisterScenes(SceneManager& scenes, FarmSounds sounds) {
    // The builder can run more than once, so it copies the sounds into the options rather than
    // moving them out. The copies share the same clips through their shared_ptrs.
    scenes.Register(std::string(kFarmScene), [sounds = std::move(sounds)](Scene& scene) {
        FarmSceneOptions options = SandboxOptions();
        options.sounds = sounds;
        BuildFarmScene(scene, options);
    });
}

}  // namespace furrow::content
