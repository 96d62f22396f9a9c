#include "content/Scenes.h"

#include <string>

namespace furrow::content {

namespace {

FarmFieldLayout Plot(std::string name, FarmType crop, CropStatus status, float x) {
    FarmFieldLayout layout;
    layout.name = std::move(name);
    layout.farmType = crop;
    layout.status = status;
    layout.centre = {x, 0, 24};
    return layout;
}

}  // namespace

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

void RegisterScenes(SceneManager& scenes) {
    scenes.Register(std::string(kFarmScene),
                    [](Scene& scene) { BuildFarmScene(scene, SandboxOptions()); });
}

}  // namespace furrow::content
