#pragma once
// A farm in a scene of its own: input, vehicles and physics running, the seven stage looks
// in an inert template scene, and builders for fields, vehicles, parked machines, a level
// manager and a HUD. Scenes are built through a registered builder, so every reference is
// wired before the first hook runs, as with scene content.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriggerGrid.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSystem.h"
#include "game/farming/Crop_Entity.h"
#include "game/farming/FarmingMachinery.h"
#include "game/farming/FarmingMachineryPart.h"
#include "game/farming/FarmingTrigger.h"
#include "game/farming/Field_Manager.h"
#include "game/hud/ImageFader.h"
#include "game/hud/vHUDController.h"
#include "game/level/Level_Manager.h"
#include "tests/TestSupport.h"

namespace furrow::test {

inline const char* StageName(CropStatus s) {
    static const char* kNames[] = {"Cleared", "Plowed", "Seeded",   "Watered",
                                   "Sprayed", "Riped",  "Harvested"};
    return kNames[static_cast<int>(s)];
}

// What a tile's visual is called once cloned from the look of a stage.
inline std::string LookName(CropStatus s) {
    return std::string(StageName(s)) + "Look";
}

struct Vehicle {
    SceneObject* body = nullptr;
    VehicleController* car = nullptr;
    FarmingMachinery* machinery = nullptr;
};

class FarmingTest : public ::testing::Test {
protected:
    static constexpr float kTileSpacing = 2.0f;
    // The mounted machines hang this far behind the tractor's origin.
    static constexpr float kHitchOffset = -3.0f;

    Engine engine;
    InputFeed& feed = engine.AddSystem(std::make_unique<InputSystem>()).feed();
    VehicleSystem& vehicles = engine.AddSystem(std::make_unique<VehicleSystem>());
    PhysicsWorld& physics = engine.AddSystem(std::make_unique<PhysicsWorld>());
    Scene templates{"Templates"};
    std::array<std::shared_ptr<Material>, 7> ground;
    std::shared_ptr<Material> bare = std::make_shared<Material>("Standard", "Bare");
    std::shared_ptr<const Field_Properties> looks;
    // Fields built from here on hold their tiles' boxes as cells of one trigger grid.
    bool gridTiles = false;

    FarmingTest() {
        // One physics step per frame keeps the arithmetic of the tests simple.
        Time::fixedDeltaTime = kFrame;
        auto props = std::make_shared<Field_Properties>();
        CropProperty* records[] = {&props->clearedLand,   &props->plowedLand,  &props->seededLand,
                                   &props->wateredLand,   &props->sprayedLand, &props->ripedLand,
                                   &props->cultivatedLand};
        for (int i = 0; i < 7; ++i) {
            const auto s = static_cast<CropStatus>(i);
            ground[i] =
                std::make_shared<Material>("Standard", std::string(StageName(s)) + "Ground");
            SceneObject& look = templates.CreateObject(LookName(s));
            look.transform().SetPosition({0, -50, static_cast<float>(i)});
            SceneObject& leaf = templates.CreateObject("Leaf", &look.transform());
            leaf.AddComponent<MeshRenderer>().SetSharedMaterial(
                std::make_shared<Material>("Standard", "Leaf"));
            records[i]->_material = ground[i];
            records[i]->_object = &look;
        }
        looks = props;
    }

    const std::shared_ptr<Material>& Ground(CropStatus s) const {
        return ground[static_cast<size_t>(s)];
    }

    // Builds the scene and opens it; hooks run once everything is wired.
    void Open(std::function<void(Scene&)> builder) {
        engine.scenes().Register("Farm", std::move(builder));
        ASSERT_TRUE(engine.scenes().LoadSceneNow("Farm"));
    }
    Scene& scene() { return engine.scenes().active(); }

    // Tiles in a row along +Z from `origin`, each with its renderer on a "Soil" child.
    Field_Manager& AddField(Scene& s, const std::string& name, Vec3 origin, int tiles,
                            CropStatus status, bool onStart, FarmType type = FarmType::Wheat) {
        SceneObject& obj = s.CreateObject(name);
        obj.transform().SetPosition(origin);
        auto& field = obj.AddComponent<Field_Manager>();
        field.farmType = type;
        field.cropStatus = status;
        field.fieldProperties = looks;
        field.OnStart = onStart;
        if (gridTiles) {
            obj.AddComponent<TriggerGrid>();
        }
        for (int i = 0; i < tiles; ++i) {
            AddTile(s, obj, i);
        }
        return field;
    }
    // Tiles of a field with a trigger grid are its cells; others carry a collider each.
    Crop_Entity& AddTile(Scene& s, SceneObject& field, int i) {
        SceneObject& tile = s.CreateObject("Tile" + std::to_string(i), &field.transform());
        tile.transform().SetLocalPosition({0, 0, kTileSpacing * static_cast<float>(i)});
        auto& crop = tile.AddComponent<Crop_Entity>();
        if (auto* grid = field.GetComponent<TriggerGrid>()) {
            grid->AddCell(tile, Vec3{}, Vec3{1.6f, 0.2f, 1.6f});
        } else {
            tile.AddComponent<BoxCollider>(Vec3{}, Vec3{1.6f, 0.2f, 1.6f}, true);
        }
        SceneObject& soil = s.CreateObject("Soil", &tile.transform());
        soil.AddComponent<MeshRenderer>().SetSharedMaterial(bare);
        return crop;
    }

    static std::vector<Crop_Entity*> Tiles(const Field_Manager& field) {
        std::vector<Crop_Entity*> out;
        for (Transform* c : field.transform().children()) {
            if (auto* t = c->object().GetComponent<Crop_Entity>()) {
                out.push_back(t);
            }
        }
        return out;
    }
    // The tile's visuals: the look its field draws on it, then every child but its soil
    // (looks cloned as objects), hidden ones too.
    static std::vector<std::string> Visuals(const Crop_Entity& tile, bool activeOnly = false) {
        std::vector<std::string> out;
        if (const std::optional<CropStatus> drawn = tile.drawnLook()) {
            out.push_back(LookName(*drawn));
        }
        for (Transform* c : tile.transform().children()) {
            const SceneObject& o = c->object();
            if (o.name() != "Soil" && (!activeOnly || o.activeSelf())) {
                out.push_back(o.name());
            }
        }
        return out;
    }
    static const std::shared_ptr<Material>& GroundOf(const Crop_Entity& tile) {
        return tile.transform()
            .Find("Soil")
            ->object()
            .GetComponent<MeshRenderer>()
            ->sharedMaterial();
    }
    // Worked, and out of every working zone's reach: its collider, or its cell, is off.
    static bool Dormant(const Crop_Entity& tile) {
        const auto* box = tile.GetComponent<BoxCollider>();
        const auto* grid = tile.transform().parent()->object().GetComponent<TriggerGrid>();
        bool reachable = box ? box->enabled() : false;
        for (int cell = 0; grid && cell < grid->cellCount(); ++cell) {
            reachable =
                reachable || (grid->CellObject(cell) == &tile.object() && grid->CellEnabled(cell));
        }
        return !tile.enabled() && tile.Interacted && !reachable && (box || grid);
    }

    // A tractor along +Z with the six machines built in: each mounted body holds its working
    // part, and below that the working zone (and the work effect of the machines that have
    // one), so a zone works only while its machine is started.
    Vehicle AddTractor(Scene& s, Vec3 position, float yaw = 0) {
        Vehicle v = AddVehicleBody(s, "Tractor", position, yaw);
        v.body->SetTag("Tractor");
        FarmingMachinery& m = *v.machinery;
        m._machineType = MachineType::Tractor;
        for (MachineType type : {MachineType::Watering_Machine, MachineType::Spraying_Machine,
                                 MachineType::Plowing_Machine, MachineType::Plaining_Machine,
                                 MachineType::Seeding_Machine, MachineType::Trolly}) {
            MachineryEquipment& e = Equipment(m, type);
            SceneObject& main = s.CreateObject(MachineName(type) + "Mounted", &v.body->transform());
            main.transform().SetLocalPosition({0, 0, kHitchOffset});
            main.SetActive(false);
            SceneObject& working = s.CreateObject("Working", &main.transform());
            working.SetActive(false);
            e.MainObject = &main;
            e.InteractingObject = &working;
            if (type != MachineType::Trolly) {
                AddZone(s, working, HasEffect(type));
            }
        }
        return v;
    }
    Vehicle AddHarvester(Scene& s, MachineType type, Vec3 position, float yaw = 0) {
        Vehicle v = AddVehicleBody(s, MachineName(type), position, yaw);
        v.machinery->_machineType = type;
        SceneObject& header = s.CreateObject("Header", &v.body->transform());
        header.transform().SetLocalPosition({0, 0, 3});
        header.SetActive(false);
        v.machinery->InteractingObject = &header;
        AddZone(s, header, true);
        return v;
    }
    static FarmingTrigger& ZoneOf(const SceneObject& working) {
        return *working.GetComponentInChildren<FarmingTrigger>(true);
    }
    static SceneObject* EffectOf(const SceneObject& working) {
        return ZoneOf(working).particle.Get();
    }

    // A parked machine whose hitch zone is a trigger around it, with a hidden highlight.
    FarmingMachineryPart& AddParked(Scene& s, MachineType type, Vec3 position, float yaw = 0) {
        SceneObject& obj = s.CreateObject(MachineName(type) + "Parked");
        obj.transform().SetPositionAndRotation(position, Quat::Euler(0, yaw, 0));
        auto& part = obj.AddComponent<FarmingMachineryPart>();
        part._machineryPart = type;
        obj.AddComponent<BoxCollider>(Vec3{0, 1, 0}, Vec3{5, 2, 7}, true);
        SceneObject& highlight = s.CreateObject("Highlight", &obj.transform());
        highlight.SetActive(false);
        part._particle = &highlight;
        return part;
    }

    // A level manager for these vehicles (the first one driven) and parked machines, at
    // their places in playerTools (index = type - 2); its fade image shows a fade started.
    Level_Manager& AddLevel(Scene& s, const std::vector<SceneObject*>& playerVehicles,
                            const std::vector<FarmingMachineryPart*>& parked) {
        SceneObject& obj = s.CreateObject("Level");
        auto& level = obj.AddComponent<Level_Manager>();
        for (SceneObject* v : playerVehicles) {
            level.playerVehicles.emplace_back(v);
        }
        level.playerTools.resize(6);
        for (FarmingMachineryPart* p : parked) {
            level.playerTools[static_cast<size_t>(p->_machineryPart) - 2] = &p->object();
        }
        SceneObject& fade = s.CreateObject("Fade", &obj.transform());
        fade.AddComponent<Image>().SetEnabled(false);
        fade.AddComponent<ImageFader>().img = fade.GetComponent<Image>();
        level.FadeImg = &fade;
        return level;
    }
    static bool FadeStarted(const Level_Manager& level) {
        return level.FadeImg->GetComponent<Image>()->enabled();
    }

    vHUDController& AddHud(Scene& s) {
        SceneObject& obj = s.CreateObject("HUD");
        auto& hud = obj.AddComponent<vHUDController>();
        hud.machineReady = &s.CreateObject("MachineReady", &obj.transform());
        hud.machineMounted = &s.CreateObject("MachineMounted", &obj.transform());
        return hud;
    }

    static MachineryEquipment& Equipment(FarmingMachinery& m, MachineType type) {
        return *m.Equipment(type);
    }
    static std::string MachineName(MachineType type) {
        static const char* kNames[] = {"WheatHarvester", "CornHarvester", "Waterer",
                                       "Sprayer",        "Plough",        "Clearer",
                                       "Seeder",         "Trolley",       "Tractor"};
        return kNames[static_cast<int>(type)];
    }
    static bool HasEffect(MachineType type) {
        return type == MachineType::Harvestor_Wheat || type == MachineType::Harvestor_Corn ||
               type == MachineType::Plowing_Machine || type == MachineType::Plaining_Machine;
    }

    void Step(int frames = 1) { engine.RunFrames(frames, kFrame); }
    void PressMount() {
        feed.PressButton("Mount");
        Step();
    }
    // The start control, as Level_Manager.ActivateMachine sends it.
    static void StartStop(const Vehicle& v) {
        BroadcastCall(*v.body, "ChangeMachineStatus", {}, Receiver::Required);
    }
    void Throttle(float value) { feed.SetAxis("Vertical", InputSources::Script, value); }
    // Drives at full throttle until the vehicle's origin passes `z`, then brakes to a stop.
    void DriveTo(const Vehicle& v, float z) {
        Throttle(1);
        for (int i = 0; i < 60 * 30 && v.body->transform().position().z < z; ++i) {
            Step();
        }
        Throttle(0);
        feed.SetButton("Brake", InputSources::Script, true);
        for (int i = 0; i < 60 * 10 && v.car->speed() > 0; ++i) {
            Step();
        }
        feed.SetButton("Brake", InputSources::Script, false);
    }
    static void Place(const Vehicle& v, Vec3 position, float yaw = 0) {
        v.body->transform().SetPositionAndRotation(position, Quat::Euler(0, yaw, 0));
    }

private:
    Vehicle AddVehicleBody(Scene& s, const std::string& name, Vec3 position, float yaw) {
        SceneObject& obj = s.CreateObject(name);
        obj.transform().SetPositionAndRotation(position, Quat::Euler(0, yaw, 0));
        // Above the tiles: only the working zones reach down to them.
        obj.AddComponent<BoxCollider>(Vec3{0, 1.5f, 0}, Vec3{2, 1, 3}, false);
        Vehicle v;
        v.body = &obj;
        v.car = &obj.AddComponent<VehicleController>();
        v.machinery = &obj.AddComponent<FarmingMachinery>();
        return v;
    }
    void AddZone(Scene& s, SceneObject& working, bool effect) {
        SceneObject& zone = s.CreateObject("Zone", &working.transform());
        zone.AddComponent<BoxCollider>(Vec3{}, Vec3{1.2f, 0.6f, 0.4f}, true);
        auto& trigger = zone.AddComponent<FarmingTrigger>();
        if (effect) {
            SceneObject& fx = s.CreateObject("Effect", &zone.transform());
            fx.SetActive(false);
            trigger.particle = &fx;
        }
    }
};

}  // namespace furrow::test
