// Costs of a large field: putting it into a status, and a frame of a machine working it.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Objects.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSystem.h"
#include "game/farming/Crop_Entity.h"
#include "game/farming/FarmingMachinery.h"
#include "game/farming/FarmingTrigger.h"
#include "game/farming/Field_Manager.h"
#include "game/hud/vHUDController.h"

namespace furrow {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSpacing = 2.0f;

// An engine with the services a gameplay frame runs, and the stage looks in a template scene.
struct Farm {
    Engine engine;
    InputFeed& feed = engine.AddSystem(std::make_unique<InputSystem>()).feed();
    VehicleSystem& vehicles = engine.AddSystem(std::make_unique<VehicleSystem>());
    PhysicsWorld& physics = engine.AddSystem(std::make_unique<PhysicsWorld>());
    Scene templates{"Templates"};
    std::shared_ptr<Field_Properties> looks = std::make_shared<Field_Properties>();
    std::shared_ptr<Mesh> box = std::make_shared<Mesh>();
    Field_Manager* field = nullptr;
    int columns = 0;

    Farm() {
        Log::SetQuiet(true);
        Time::fixedDeltaTime = kFrame;
        CropProperty* records[] = {&looks->clearedLand,   &looks->plowedLand,  &looks->seededLand,
                                   &looks->wateredLand,   &looks->sprayedLand, &looks->ripedLand,
                                   &looks->cultivatedLand};
        int i = 0;
        for (CropProperty* r : records) {
            SceneObject& look = templates.CreateObject("Look" + std::to_string(i++));
            SceneObject& plant = templates.CreateObject("Plant", &look.transform());
            auto& renderer = plant.AddComponent<MeshRenderer>();
            renderer.mesh = box;
            renderer.SetSharedMaterial(std::make_shared<Material>());
            r->_material = std::make_shared<Material>();
            r->_object = &look;
        }
    }
    ~Farm() { Log::SetQuiet(false); }

    // A square grid of `tiles` tiles along +X and +Z from the origin.
    void AddField(Scene& s, int tiles, CropStatus status) {
        columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(tiles))));
        SceneObject& obj = s.CreateObject("Field");
        field = &obj.AddComponent<Field_Manager>();
        field->fieldProperties = looks;
        field->cropStatus = status;
        field->OnStart = true;
        auto ground = std::make_shared<Material>();
        for (int i = 0; i < tiles; ++i) {
            SceneObject& tile = s.CreateObject("Tile", &obj.transform());
            tile.transform().SetLocalPosition({kSpacing * static_cast<float>(i % columns), 0,
                                               kSpacing * static_cast<float>(i / columns)});
            tile.AddComponent<Crop_Entity>();
            tile.AddComponent<BoxCollider>(Vec3{}, Vec3{1.6f, 0.2f, 1.6f}, true);
            auto& renderer = tile.AddComponent<MeshRenderer>();
            renderer.mesh = box;
            renderer.SetSharedMaterial(ground);
        }
    }
    float fieldLength() const { return kSpacing * static_cast<float>(columns); }
};

void BM_SetStatus(benchmark::State& state) {
    Farm farm;
    farm.engine.scenes().Register("Farm", [&](Scene& s) {
        farm.AddField(s, static_cast<int>(state.range(0)), CropStatus::Plained);
    });
    farm.engine.scenes().LoadSceneNow("Farm");
    farm.engine.Step(kFrame);
    bool sown = false;
    for (auto _ : state) {
        farm.field->SetStatus(sown ? CropStatus::SowedSeeds : CropStatus::Plowed);
        sown = !sown;
        // The frame that takes the replaced visuals away is not part of SetStatus.
        state.PauseTiming();
        farm.engine.Step(kFrame);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SetStatus)->Arg(10000)->Unit(benchmark::kMillisecond);

// One whole frame (input, vehicle and physics steps, every hook) while a started plough,
// 6 m wide, drives lane after lane across a ploughable field, working the tiles it meets.
void BM_FieldWorkFrame(benchmark::State& state) {
    Farm farm;
    FarmingMachinery* machinery = nullptr;
    farm.engine.scenes().Register("Farm", [&](Scene& s) {
        farm.AddField(s, static_cast<int>(state.range(0)), CropStatus::Plained);
        SceneObject& tractor = s.CreateObject("Tractor");
        tractor.SetTag("Tractor");
        tractor.AddComponent<BoxCollider>(Vec3{0, 1.5f, 0}, Vec3{2, 1, 3}, false);
        tractor.AddComponent<VehicleController>().canControl = true;
        machinery = &tractor.AddComponent<FarmingMachinery>();
        SceneObject& plough = s.CreateObject("Plough", &tractor.transform());
        plough.transform().SetLocalPosition({0, 0, -3});
        plough.SetActive(false);
        SceneObject& working = s.CreateObject("Working", &plough.transform());
        working.SetActive(false);
        SceneObject& zone = s.CreateObject("Zone", &working.transform());
        zone.AddComponent<BoxCollider>(Vec3{}, Vec3{6, 0.6f, 0.4f}, true);
        SceneObject& effect = s.CreateObject("Effect", &zone.transform());
        zone.AddComponent<FarmingTrigger>().particle = &effect;
        machinery->PlowingMachine.MainObject = &plough;
        machinery->PlowingMachine.InteractingObject = &working;
        // The driven vehicle reports to the HUD every frame, as in a level.
        SceneObject& hud = s.CreateObject("HUD");
        auto& controller = hud.AddComponent<vHUDController>();
        controller.machineReady = &s.CreateObject("MachineReady", &hud.transform());
        controller.machineMounted = &s.CreateObject("MachineMounted", &hud.transform());
    });
    float lane = 0;
    auto begin = [&] {
        farm.engine.scenes().LoadSceneNow("Farm");
        farm.engine.Step(kFrame);
        SceneObject& tractor = machinery->object();
        SendCall(tractor, "SwitchMachines", MachineType::Plowing_Machine, Receiver::Required);
        tractor.transform().SetPosition({0, 0, -5});
        farm.engine.Step(kFrame);
        BroadcastCall(tractor, "ChangeMachineStatus", {}, Receiver::Required);
        lane = 0;
    };
    begin();
    farm.feed.SetAxis("Vertical", InputSources::Script, 1);
    for (auto _ : state) {
        farm.engine.Step(kFrame);
        Transform& t = machinery->transform();
        if (t.position().z > farm.fieldLength() + 5) {
            state.PauseTiming();
            lane += 6;
            if (lane >= farm.fieldLength()) {
                begin();
            } else {
                t.SetPosition({lane, 0, -5});
            }
            state.ResumeTiming();
        }
    }
    state.counters["progress"] = farm.field->CurrentProgress;
}
BENCHMARK(BM_FieldWorkFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace furrow
