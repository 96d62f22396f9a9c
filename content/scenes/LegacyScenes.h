#pragma once
// The legacy title menu ("Legacy") and its checkpoint race ("Legacy_Race"), registered one
// after the other so that the menu's play and continue open the race.
//
// The race: ten levels around one forest, each an oval track with its own gates (as many as
// the level's row of Level_Manager1's table) and its start pose at the south end, heading
// east. "SelectedCar" picks the vehicle (0 tractor, 1 wheat harvester, 2 corn harvester); the
// menu writes it and "Levels" (1 to 10), and sets both when they were never set.

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace furrow {
class Level_Manager1;
class MainMenu;
class SceneObject;
class VehicleController;
}  // namespace furrow

namespace furrow::content {

inline constexpr std::string_view kLegacyMenuScene = "Legacy";
inline constexpr std::string_view kLegacyRaceScene = "Legacy_Race";

struct LegacyRace {
    Ref<Level_Manager1> chooser;
    // By level 1..10 at index 0..9: the gates in driving order.
    std::array<std::vector<Ref<SceneObject>>, 10> checkpoints;
    std::vector<Ref<VehicleController>> vehicles;
    Ref<VehicleController> driven;
    Ref<SceneObject> finishPanel;
};

void BuildLegacyMenuScene(Scene& scene);
LegacyRace BuildLegacyRaceScene(Scene& scene);

}  // namespace furrow::content
