#pragma once
// Builds the farm into a scene: fields of crop tiles, the tractor with its six built-in
// machines, the six parked machines, two harvesters, the level manager with its camera rig,
// canvases, banners, fader and arrows, the HUD with its touch controls, the audio manager
// (with an engine hum on every vehicle and a work loop on every working part),
// the level frame (Level_Changer and its panels), the sun and the scenery. Everything is
// wired before the scene wakes, so the components' creation and start hooks see a finished
// scene.
//
// Layout (metres; +Z is north, the tractor's heading at start):
//   tractor at the origin; the parked machines in a row along z = 8, facing north, in
//   playerTools order with the plough straight ahead at x = 0 (x = 8 * (index - 2));
//   the wheat harvester at (-36, 0, 8) and the corn harvester at (-26, 0, 8), facing north;
//   the wheat field at (0, 0, 24) and the corn field at (-26, 0, 24), so each vehicle's first
//   field lies straight ahead of it; the barn and silo south-west of the yard. Crop tiles are
//   2 m squares. The goal arrow rides in front of the camera.
//
// Tags: "Tractor" on the tractor's body (the hitch zones answer only it), "Player" on a body
// of every vehicle (plain objective zones), "connect" on the parked machines (their hitch
// zones), "startMachine" on a surround of every field, "offMachine" on the yard.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whole headers: a FarmScene of Refs is copied by its users, which needs the types complete.
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/vehicle/FollowCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/audio/AudioManager.h"
#include "game/camera/CameraController.h"
#include "game/controls/PlayerControls.h"
#include "game/farming/CropStatus.h"
#include "game/farming/FarmType.h"
#include "game/farming/FarmingMachinery.h"
#include "game/farming/FarmingMachineryPart.h"
#include "game/farming/Field_Manager.h"
#include "game/hud/MobileControlsUI.h"
#include "game/hud/vHUDController.h"
#include "game/level/Level_Changer.h"
#include "game/level/Level_Manager.h"

namespace furrow::content {

struct FarmFieldLayout {
    std::string name;
    FarmType farmType = FarmType::Wheat;
    CropStatus status = CropStatus::Plained;
    // Field_Manager::OnStart: the field shows `status` by itself; off for levels whose
    // objective script sets the status.
    bool showOnStart = true;
    Vec3 centre{};
    int tilesX = 2;
    int tilesZ = 2;
};

// Where a vehicle or a parked machine stands: on the ground, facing `yaw` degrees (0 north).
struct FarmPose {
    Vec3 position{};
    float yaw = 0;
};

// Scenery: buildings, silos and trees are solid, vehicles stop against them; roads and
// plazas are paint on the ground. `size` is a road's width and length (x, z), a fence's
// length (x); buildings take their model's size.
enum class SceneryKind { Barn, Silo, Tree, Fence, Road, House, Shop, Market, Crates };
struct SceneryItem {
    SceneryKind kind = SceneryKind::Tree;
    std::string name;
    Vec3 position{};
    float yaw = 0;
    Vec3 size{};
    int variant = 0;
};

// The sandbox's farm: barn, silos, fences on three sides, roads and trees.
std::vector<SceneryItem> DefaultFarmScenery();

// Where a guide points from `from` on the way to a far `goal`: onto the nearest road that
// runs its way, then along it, and off it at its end; the goal itself when it is near or
// no road serves.
Vec3 AlongTheRoad(const std::vector<SceneryItem>& roads, Vec3 from, Vec3 goal);

// The builder's two fields.
FarmFieldLayout WheatField();
FarmFieldLayout CornField();

// Clips the scene plays; an empty one falls back to a placeholder tone (effects, the engine
// hum and the work loops) or to silence (music).
struct FarmSounds {
    std::shared_ptr<AudioClip> button;
    std::shared_ptr<AudioClip> typing;
    std::shared_ptr<AudioClip> taskComplete;
    // Coins paid, and an objective met.
    std::shared_ptr<AudioClip> coins;
    std::shared_ptr<AudioClip> objectiveDone;
    std::shared_ptr<AudioClip> music;
    // Every vehicle's engine, looped.
    std::shared_ptr<AudioClip> engineHum;
    // Looped while the machine works. The trolley does no work of its own and has none; both
    // harvesters share theirs.
    std::shared_ptr<AudioClip> workPlaining;
    std::shared_ptr<AudioClip> workPlowing;
    std::shared_ptr<AudioClip> workSeeding;
    std::shared_ptr<AudioClip> workWatering;
    std::shared_ptr<AudioClip> workSpraying;
    std::shared_ptr<AudioClip> workHarvester;
};

// The physics layer of solid scenery (buildings, fences, trees) that vehicles stop against.
inline constexpr int kObstacleLayer = 8;

struct FarmSceneOptions {
    std::vector<FarmFieldLayout> fields = {WheatField(), CornField()};
    // vHUDController with its slots and indicators, and the touch controls.
    bool withHud = true;
    // Level_Changer with its panels, clock, coins and loading screen. A scene with it opens
    // held at time scale 0 behind the objective panel, as every level does.
    bool withLevelFlow = true;
    bool withScenery = true;
    // The scenery to build; the default farm's when empty.
    std::vector<SceneryItem> scenery;
    FarmPose tractor{{0, 0, 0}, 0};
    FarmPose wheatHarvester{{-36, 0, 8}, 0};
    FarmPose cornHarvester{{-26, 0, 8}, 0};
    // By playerTools index (MachineType - 2); empty: the row along z = 8.
    std::array<std::optional<FarmPose>, 6> parked;
    Vec4 sky{0.56f, 0.74f, 0.93f, 1};
    // The grass under everything: its centre and side length.
    Vec3 groundCentre{0, 0, 10};
    float groundSize = 160;
    // When set, the level to play (Level_Manager::levels) for this build.
    std::optional<int> levelIndex;
    // Seconds allowed per level index.
    std::array<float, Level_Manager::Total_Levels> levelTimes = {300, 300, 300, 300, 300,
                                                                 300, 300, 300, 300, 300};
    FarmSounds sounds;
};

struct FarmVehicle {
    Ref<SceneObject> object;
    Ref<VehicleController> controller;
    Ref<FarmingMachinery> machinery;
};

struct FarmTouchControls {
    Ref<MobileControlsUI> panel;
    Ref<SceneObject> joystick;
    Ref<SceneObject> touchPad;
    Ref<SceneObject> mount;
    Ref<SceneObject> start;
    Ref<SceneObject> brake;
    Ref<SceneObject> changeVehicle;
};

struct FarmScene {
    // In the order of FarmSceneOptions::fields.
    std::vector<Ref<Field_Manager>> fields;
    FarmVehicle tractor;
    FarmVehicle wheatHarvester;
    FarmVehicle cornHarvester;
    // Index = MachineType - 2, as in Level_Manager::playerTools.
    std::array<Ref<FarmingMachineryPart>, 6> parked;
    Ref<Level_Manager> levelManager;
    Ref<Level_Changer> levelChanger;  // empty without the level flow
    Ref<vHUDController> hud;          // empty without the HUD
    FarmTouchControls touch;          // empty without the HUD
    Ref<PlayerControls> controls;
    Ref<SceneObject> cameraRig;
    Ref<FollowCamera> followCamera;
    Ref<CameraController> cameraController;
    Ref<Camera> camera;
    Ref<AudioManager> audio;
    Ref<Light> sun;

    // The field built from the layout of that name, or null.
    Field_Manager* Field(std::string_view name) const;
};

FarmScene BuildFarmScene(Scene& scene, const FarmSceneOptions& options = {});

}  // namespace furrow::content
