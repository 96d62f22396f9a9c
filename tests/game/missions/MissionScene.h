#pragma once
// The level flow's gameplay scene (real Level_Manager, Level_Changer, coins in the
// preference store, the objective panel) with what the objective scripts work on: a HUD
// with two banner slots, a wheat and a corn field of ten tiles, the tractor (vehicle 0)
// and two harvesters (vehicles 1 and 2), the six parked machines in playerTools (index =
// machine type - 2), and builders for guidance objects, a gate and objective zones.
//
// Open() loads the level behind its objective panel; scripts added then start in the next
// frame, still at time scale 0, as level content does.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "game/farming/CropStatus.h"
#include "game/farming/FarmingMachinery.h"
#include "game/farming/FarmingMachineryPart.h"
#include "game/farming/Field_Manager.h"
#include "game/farming/Field_Properties.h"
#include "game/farming/MachineType.h"
#include "game/level/Level_Manager.h"
#include "game/missions/DetectTriggerTag.h"
#include "tests/game/level_flow/LevelFlowScene.h"

namespace furrow::test {

class MissionScene : public LevelFlowScene {
protected:
    static constexpr int kTiles = 10;
    static constexpr int kVehicles = 3;
    static constexpr int kTools = 6;

    MissionScene();

    // Loads the level and adds the mission world; nothing runs yet (objective panel).
    void Open();

    // A script on an object of its own, wired to the level manager; `configure` runs
    // before the script starts, which happens in the next frame.
    template <class Script>
    Script& AddScript(const std::function<void(Script&)>& configure = {}) {
        SceneObject& obj = CreateObject("Mission");
        obj.SetActive(false);
        auto& script = obj.AddComponent<Script>();
        script.parent = &Manager();
        if (configure) {
            configure(script);
        }
        obj.SetActive(true);
        return script;
    }

    void Frame();
    // Coins the player has so far: the balance in the preference store and what the level
    // holds for its completion.
    int Coins();
    int LevelEndsStarted();
    // The level result as the real flow shows it, two seconds after the end was asked for.
    bool CompletePanelShown();
    // The coins the complete panel says this level won: end score + the level's reward.
    static std::string WonText(int endScore);
    std::vector<std::string> MissionErrors();

    Field_Manager& Wheat() { return *wheat; }
    Field_Manager& Corn() { return *corn; }
    // Works `tiles` more tiles of the field, the way a machine's working zone does.
    void Work(Field_Manager& field, int tiles);
    // The look a tile shows: the name of its visual, empty when it has none.
    static std::string TileLook(const Field_Manager& field, int tile);

    SceneObject& Vehicle(int i);
    FarmingMachinery& Machinery(int i);
    // As a parked machine does on "Mount".
    void Hitch(int vehicle, MachineType type);
    // As the vehicle-change button does.
    void Drive(int vehicle);
    FarmingMachineryPart& Parked(int tool);
    bool Highlighted(int tool);
    // Adds one more entry to playerTools (a parked object without machinery).
    void AddTool(const std::string& name);

    // Guidance object with the attention animation; its state is the animator's bool.
    SceneObject& AddGuide(const std::string& name);
    static bool Guided(const SceneObject& guide);
    // An object whose animator has the bool "open".
    SceneObject& AddGate();
    static void OpenGate(SceneObject& gate);
    // An inactive trolley zone, completed from outside with Check_Completed.
    DetectTriggerTag& AddZone(const std::string& name);

    const std::string& BannerText(int slot);
    bool BannerShown(int slot);

private:
    Field_Manager& AddField(const std::string& name, FarmType type);

    Scene looks{"MissionLooks"};
    std::shared_ptr<Field_Properties> properties = std::make_shared<Field_Properties>();
    std::shared_ptr<Material> soil = std::make_shared<Material>("Standard", "Soil");
    Field_Manager* wheat = nullptr;
    Field_Manager* corn = nullptr;
};

}  // namespace furrow::test
