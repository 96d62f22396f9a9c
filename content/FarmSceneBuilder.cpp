#include "content/FarmSceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "content/FarmAssets.h"
#include "content/FarmUi.h"
#include "content/PauseMenu.h"
#include "content/PlayerControls.h"
#include "content/ShowMesh.h"
#include "content/VehicleFootprint.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TriggerGrid.h"
#include "engine/render/Camera.h"
#include "engine/render/InstanceRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/ObstacleProbe.h"
#include "engine/ui/Button.h"
#include "engine/ui/NoticeBanner.h"
#include "engine/ui/ScalePulse.h"
#include "engine/ui/UiNavigator.h"
#include "engine/vehicle/FollowCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/audio/AudioManager.h"
#include "game/audio/MachineWorkSound.h"
#include "game/audio/VehicleEngineSound.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraFraming.h"
#include "game/farming/Crop_Entity.h"
#include "game/farming/FarmingMachinery.h"
#include "game/farming/FarmingMachineryPart.h"
#include "game/farming/FarmingTrigger.h"
#include "game/farming/Field_Manager.h"
#include "game/farming/tigger_objects.h"
#include "game/hud/DirectionalArrow.h"
#include "game/level/Level_Changer.h"
#include "game/level/Level_Manager.h"
#include "game/level/TimeManager.h"

namespace furrow::content {

namespace {

using art::Implement;

// The attachable machines in playerTools order (index = MachineType - 2). Each working zone
// is given in the machine's own space, whose origin is its hitch; it reaches the ground
// under the part that works (tiles stand 0.5 m tall), and is as wide as that part.
struct MachineLayout {
    MachineType type;
    Implement model;
    const char* name;
    Vec3 zoneCentre;
    Vec3 zoneSize;
    bool workEffect;
    std::shared_ptr<AudioClip> FarmSounds::*workSound;  // null: the machine makes none
};
using MT = MachineType;
// Zone centre and size, whether the machine throws up a work effect, and its work sound.
// clang-format off
constexpr MachineLayout kMachines[] = {
    {MT::Watering_Machine, Implement::Waterer,  "WateringRig",
     {0, 0.4f, -2.7f},      {4.0f, 0.8f, 0.8f}, false, &FarmSounds::workWatering},
    {MT::Spraying_Machine, Implement::Sprayer,  "Sprayer",
     {0, 0.4f, -2.5f},      {5.5f, 0.8f, 0.8f}, false, &FarmSounds::workSpraying},
    {MT::Plowing_Machine,  Implement::Plough,   "Plough",
     {0.35f, 0.3f, -1.55f}, {1.6f, 0.6f, 1.6f}, true,  &FarmSounds::workPlowing},
    {MT::Plaining_Machine, Implement::Clearer,  "LandClearer",
     {0, 0.3f, -1.6f},      {2.6f, 0.6f, 0.9f}, true,  &FarmSounds::workPlaining},
    {MT::Seeding_Machine,  Implement::Seeder,   "Seeder",
     {0, 0.3f, -1.95f},     {2.6f, 0.6f, 0.8f}, false, &FarmSounds::workSeeding},
    {MT::Trolly,           Implement::Trolley,  "Trolley",
     {0, 0.6f, -2.4f},      {1.8f, 0.6f, 2.6f}, false, nullptr},
};
// clang-format on

constexpr float kParkedRowZ = 8;
constexpr float kParkedSpacing = 8;
// Around the parked machine and the spot in front of its hitch where a hitched tractor
// stands, so driving up to the hitch, or standing where it was put down, is inside.
constexpr Vec3 kHitchZoneCentre{0, 1.25f, -0.5f};
constexpr Vec3 kHitchZoneSize{5, 2.5f, 9};
// The vehicles' bodies start above the tiles: only the working zones reach down to them.
constexpr Vec3 kTractorBodyCentre{0, 1.5f, 0};
constexpr Vec3 kTractorBodySize{2.2f, 1.8f, 3.8f};
constexpr Vec3 kHarvesterBodyCentre{0, 2.2f, -0.4f};
constexpr Vec3 kHarvesterBodySize{3.0f, 3.0f, 4.6f};
constexpr Vec3 kHeaderZoneCentre{0, 0.4f, 3.0f};
constexpr Vec3 kHeaderZoneSize{3.8f, 0.8f, 1.4f};
constexpr Vec3 kArrowInView{0, -1.4f, 5};
// A parked machine is solid from just behind its drawbar back: a tractor driving up to the
// hitch stops against it with its body well inside the hitch zone.
constexpr float kParkedBodyFrontZ = -0.6f;
constexpr float kParkedBodyMinWidth = 1.8f;
// The fixed camera's views: over the bonnet of the tractor, from the harvesters' cab over
// the header. Local position, and the downward tilt in degrees.
constexpr Vec3 kTractorView{0, 2.7f, 0.6f};
constexpr float kTractorViewTilt = 12;
constexpr Vec3 kHarvesterView{0, 4.1f, 1.2f};
constexpr float kHarvesterViewTilt = 22;
constexpr std::string_view kCabViewName = "CabView";

// The chase views look down over the vehicle at the ground ahead. The tractor's machine
// trails behind it, so its view aims just ahead of it and keeps the machine in the picture;
// a harvester's header sits low in front of a tall body and is only seen over the cab, from
// high up and aiming farther ahead.
CameraSmoothFollowSettings ChaseView(bool overTheCab) {
    CameraSmoothFollowSettings chase;
    chase.distance = overTheCab ? 8.0f : 11.0f;
    chase.height = overTheCab ? 12.0f : 10.0f;
    chase.viewHeightRatio = 0;
    chase.lookAhead = overTheCab ? 9.0f : 4.0f;
    chase.keepBehindInReverse = true;
    return chase;
}

// No view goes under the ground or into the buildings.
void FrameTheWork(CameraController& camera) {
    camera.smoothFollowSettings = ChaseView(false);
    camera.orbitSettings.minVerticalAngle = 5;
    camera.fixedAnchorName = std::string(kCabViewName);
    camera.minHeightAboveGround = 1.5f;
    camera.solidLayers = 1u << kObstacleLayer;
}

// Scenery that vehicles stop against: a solid box on the obstacle layer.
void Solid(MeshRenderer& shown, Vec3 centre, Vec3 size) {
    SceneObject& o = shown.object();
    o.SetLayer(kObstacleLayer);
    o.AddComponent<BoxCollider>(centre, size, false);
}
constexpr Vec3 kFenceCentre{0, 0.6f, 0};
constexpr Vec3 kFenceSize{12, 1.2f, 0.3f};

SceneObject& Place(Scene& s, std::string name, Vec3 position, float yaw = 0,
                   SceneObject* parent = nullptr) {
    SceneObject& o = s.CreateObject(std::move(name), parent ? &parent->transform() : nullptr);
    if (parent) {
        o.transform().SetLocalPosition(position);
        o.transform().SetLocalRotation(Quat::Euler(0, yaw, 0));
    } else {
        o.transform().SetPositionAndRotation(position, Quat::Euler(0, yaw, 0));
    }
    return o;
}

class FarmBuilder {
public:
    FarmBuilder(Scene& scene, const FarmSceneOptions& options)
        : s(scene), opts(options), assets(FarmAssets::Get()) {}

    FarmScene Build() {
        if (opts.levelIndex) {
            Level_Manager::levels = *opts.levelIndex;
        }
        Sun();
        if (opts.withScenery) {
            Scenery();
        }
        for (const FarmFieldLayout& layout : opts.fields) {
            out.fields.push_back(&Field(layout));
        }
        Yard();
        for (const MachineLayout& m : kMachines) {
            Parked(m);
        }
        Tractor();
        out.wheatHarvester =
            Harvester("WheatHarvester", MachineType::Harvestor_Wheat, opts.wheatHarvester);
        out.cornHarvester =
            Harvester("CornHarvester", MachineType::Harvestor_Corn, opts.cornHarvester);
        Marker();
        CameraRig();
        Audio();
        Level();
        detail::BuildLevelManagerUi(s, *level, *out.audio);
        auto& prompts = *out.tractor.object->GetComponent<tigger_objects>();
        prompts.checkLevel = level;
        if (opts.withHud) {
            detail::BuildHud(s, *level, out);
            prompts.connectButton = out.touch.mount;
            prompts.startMachineButton = out.touch.start;
        }
        if (opts.withLevelFlow) {
            detail::BuildLevelFlow(s, *level, out);
            out.levelChanger->mainListner = out.cameraRig->GetComponent<AudioListener>();
        }
        SceneObject& controls = s.CreateObject("PlayerControls");
        auto& player = controls.AddComponent<PlayerControls>();
        player.level = level;
        player.hud = out.hud;
        if (!opts.withLevelFlow) {
            player.pauseMenu = &detail::BuildPauseOverlay(s);
        }
        // Keys and pad on the level's panels and the pause overlay (on while the game is held).
        auto& panelKeys = controls.AddComponent<UiNavigator>();
        panelKeys.SetEnabled(false);
        player.panelKeys = &panelKeys;
        // The keys start on each panel's own action; only the panel on top can be reached.
        auto startOn = [&panelKeys](const Ref<SceneObject>& panel, std::string_view button) {
            Transform* t = panel ? panel->transform().Find(button) : nullptr;
            if (auto* b = t ? t->object().GetComponent<Button>() : nullptr) {
                panelKeys.dialogFocus.emplace_back(b);
            }
        };
        if (const Level_Changer* lc = out.levelChanger.Get(); lc && lc->panels.size() == 5) {
            startOn(lc->panels[0], "Resume");
            startOn(lc->panels[4], "Close");
            startOn(lc->panels[3], "Ok");
            startOn(lc->panels[2], "Next");
            startOn(lc->panels[1], "Restart");
        }
        if (const PauseMenu* menu = player.pauseMenu.Get()) {
            startOn(menu->panel, "PauseDim/PausePanel/Resume");
        }
        out.controls = &player;
        // Saving trouble (a read-only or damaged save) is told on every farm-built scene.
        NoticeBanner::Build(s);
        return out;
    }

private:
    void Sun() {
        SceneObject& sun = s.CreateObject("Sun");
        sun.transform().SetRotation(Quat::Euler(50, -35, 0));
        out.sun = &sun.AddComponent<Light>();
    }

    void Scenery() {
        SceneObject& root = s.CreateObject("Scenery");
        SceneObject& ground = Place(s, "Ground", opts.groundCentre, 0, &root);
        const float scale = opts.groundSize / FarmAssets::kGroundSize;
        ground.transform().SetLocalScale({scale, 1, scale});
        Show(ground, assets.farmGround, assets.grass);
        const std::vector<SceneryItem> fallback =
            opts.scenery.empty() ? DefaultFarmScenery() : std::vector<SceneryItem>{};
        for (const SceneryItem& item : opts.scenery.empty() ? fallback : opts.scenery) {
            Prop(root, item);
        }
    }

    void Prop(SceneObject& root, const SceneryItem& item) {
        SceneObject& o = Place(s, item.name, item.position, item.yaw, &root);
        auto solid = [&](const std::shared_ptr<Mesh>& mesh, Vec3 centre, Vec3 size) {
            Solid(Show(o, mesh, assets.painted), centre, size);
        };
        const size_t variant = static_cast<size_t>(std::max(item.variant, 0));
        switch (item.kind) {
            case SceneryKind::Road:
                o.transform().SetLocalScale({item.size.x, 1, item.size.z});
                o.transform().SetLocalPosition(item.position + Vec3{0, 0.01f, 0});
                Show(o, assets.roadStrip, assets.road);
                break;
            case SceneryKind::Barn:
                solid(assets.barn, {0, 2.5f, 0}, {8, 5, 12});
                break;
            case SceneryKind::Silo:
                solid(assets.silo, {0, 4.5f, 0}, {3.6f, 9, 3.6f});
                break;
            case SceneryKind::Fence:
                solid(assets.fence, kFenceCentre, kFenceSize);
                break;
            case SceneryKind::Tree:
                solid(assets.trees[variant % assets.trees.size()], {0, 1.5f, 0}, {0.6f, 3, 0.6f});
                break;
            case SceneryKind::House:
                solid(assets.houses[variant % assets.houses.size()], {0, 3, 0}, {8, 6, 8});
                break;
            case SceneryKind::Shop:
                solid(assets.shop, {0, 2.5f, 0}, {10, 5, 7});
                break;
            case SceneryKind::Market:
                solid(assets.market, {0, 1.5f, -2.5f}, {9, 3, 2});
                break;
            case SceneryKind::Crates:
                solid(assets.crates, {0, 0.6f, 0}, {2.4f, 1.2f, 1.2f});
                break;
        }
    }

    Field_Manager& Field(const FarmFieldLayout& layout) {
        SceneObject& obj = Place(s, layout.name, layout.centre);
        auto& field = obj.AddComponent<Field_Manager>();
        field.farmType = layout.farmType;
        field.cropStatus = layout.status;
        field.fieldProperties = assets.FieldLooks(layout.farmType);
        field.OnStart = layout.showOnStart;

        // Tiles are the field's only children: the field's progress counts every child.
        const float size = FarmAssets::kTileSize;
        const auto& ground =
            assets.GroundMaterial(FarmAssets::StageLook(layout.farmType, layout.status));
        // The field draws every tile's ground, and the stage looks on it, as one set.
        obj.AddComponent<InstanceRenderer>().AddLook(
            {{assets.tileGround, ground, Mat4::Identity()}});
        // Likewise one trigger for all tiles, a cell per tile.
        auto& cells = obj.AddComponent<TriggerGrid>();
        cells.Reserve(layout.tilesX * layout.tilesZ);
        for (int ix = 0; ix < layout.tilesX; ++ix) {
            for (int iz = 0; iz < layout.tilesZ; ++iz) {
                const Vec3 local{
                    (static_cast<float>(ix) - static_cast<float>(layout.tilesX - 1) * 0.5f) * size,
                    0,
                    (static_cast<float>(iz) - static_cast<float>(layout.tilesZ - 1) * 0.5f) * size};
                SceneObject& tile = Place(
                    s, "Tile_" + std::to_string(ix) + "_" + std::to_string(iz), local, 0, &obj);
                tile.AddComponent<Crop_Entity>();
                cells.AddCell(tile, Vec3{0, 0.25f, 0}, Vec3{size, 0.5f, size});
            }
        }

        // Arriving at a field is the cue to start the machine (tigger_objects).
        SceneObject& prompt = Place(s, layout.name + "Prompt", layout.centre);
        prompt.SetTag("startMachine");
        prompt.AddComponent<BoxCollider>(Vec3{0, 1.5f, 0},
                                         Vec3{static_cast<float>(layout.tilesX) * size + 4, 3,
                                              static_cast<float>(layout.tilesZ) * size + 4},
                                         true);
        return field;
    }

    // Back among the parked machines, a machine that was never started stops asking to be.
    void Yard() {
        SceneObject& yard = Place(s, "Yard", {4, 0, 7.5f});
        yard.SetTag("offMachine");
        yard.AddComponent<BoxCollider>(Vec3{0, 1.5f, 0}, Vec3{48, 3, 10}, true);
    }

    void Parked(const MachineLayout& m) {
        const int index = ToolIndex(m.type);
        const FarmPose row{{kParkedSpacing * static_cast<float>(index - 2), 0, kParkedRowZ}, 0};
        const FarmPose at = opts.parked[static_cast<size_t>(index)].value_or(row);
        SceneObject& obj = Place(s, std::string(m.name) + "Parked", at.position, at.yaw);
        // Its hitch zone is the place where the connect prompt pulses.
        obj.SetTag("connect");
        auto& part = obj.AddComponent<FarmingMachineryPart>();
        part._machineryPart = m.type;
        obj.AddComponent<BoxCollider>(kHitchZoneCentre, kHitchZoneSize, true);
        Show(obj, assets.implement[static_cast<size_t>(m.model)], assets.painted);
        // Solid on its own child: the hitch zone above stays a trigger on the machine itself.
        const float back = m.zoneCentre.z - m.zoneSize.z * 0.5f;
        SceneObject& body = Place(s, "Body", {}, 0, &obj);
        body.SetLayer(kObstacleLayer);
        body.AddComponent<BoxCollider>(
            Vec3{0, 0.8f, (kParkedBodyFrontZ + back) * 0.5f},
            Vec3{std::max(m.zoneSize.x, kParkedBodyMinWidth), 1.2f, kParkedBodyFrontZ - back},
            false);

        SceneObject& highlight = Place(s, "Highlight", {0, 4.2f, -1.5f}, 0, &obj);
        highlight.transform().SetLocalRotation(Quat::Euler(90, 0, 0));
        Show(highlight, assets.arrow, assets.painted);
        highlight.AddComponent<ScalePulse>();
        highlight.SetActive(false);
        part._particle = &highlight;
        out.parked[static_cast<size_t>(index)] = &part;
    }

    FarmVehicle Vehicle(std::string name, const FarmPose& at, const std::shared_ptr<Mesh>& body,
                        Vec3 bodyCentre, Vec3 bodySize) {
        SceneObject& obj = Place(s, std::move(name), at.position, at.yaw);
        FarmVehicle v;
        v.object = &obj;
        v.controller = &obj.AddComponent<VehicleController>();
        v.controller->obstacleProbe = SolidObstacleProbe(1u << kObstacleLayer);
        // The body box may sit off the pivot; the footprint is centred on it.
        v.controller->length = bodySize.z + 2 * std::fabs(bodyCentre.z);
        v.controller->width = bodySize.x;
        auto& footprint = obj.AddComponent<VehicleFootprint>();
        footprint.vehicle = v.controller;
        footprint.bodyWidth = bodySize.x;
        v.machinery = &obj.AddComponent<FarmingMachinery>();
        // Vehicles move: they meet the zones they stand in from the first step.
        obj.AddComponent<BoxCollider>(bodyCentre, bodySize, false).movesFromStart = true;
        Show(obj, body, assets.painted);
        // The sound first: it sets the source up before the source starts its loop.
        obj.AddComponent<VehicleEngineSound>();
        auto& hum = obj.AddComponent<AudioSource>();
        hum.clip = opts.sounds.engineHum ? opts.sounds.engineHum : assets.engineHumSound;
        hum.loop = true;
        hum.spatialBlend = 1;
        return v;
    }

    // A work loop on a working part: it plays while the part is shown, which is while the
    // machine works.
    void WorkSound(SceneObject& workingPart, const std::shared_ptr<AudioClip>& clip) {
        workingPart.AddComponent<MachineWorkSound>();
        auto& source = workingPart.AddComponent<AudioSource>();
        source.clip = clip ? clip : assets.workSound;
        source.loop = true;
        source.playOnAwake = true;
        source.spatialBlend = 1;
    }

    // The zone under a working part, with the dust it throws up while it works.
    FarmingTrigger& WorkZone(SceneObject& workingPart, Vec3 centre, Vec3 size, bool effect) {
        SceneObject& zone = s.CreateObject("WorkZone", &workingPart.transform());
        zone.AddComponent<BoxCollider>(centre, size, true);
        auto& trigger = zone.AddComponent<FarmingTrigger>();
        if (effect) {
            SceneObject& dust = Place(s, "WorkEffect", centre, 0, &zone);
            Show(dust, assets.dust, assets.painted);
            dust.SetActive(false);
            trigger.particle = &dust;
        }
        return trigger;
    }

    void Tractor() {
        FarmVehicle v =
            Vehicle("Tractor", opts.tractor, assets.tractor, kTractorBodyCentre, kTractorBodySize);
        SceneObject& obj = *v.object;
        // The hitch zones answer only this tag, and call the tractor on this same object.
        obj.SetTag("Tractor");
        v.controller->maxSpeed = 9;
        v.controller->wheelbase = 2.2f;
        FarmingMachinery& machinery = *v.machinery;
        machinery._machineType = MachineType::Tractor;

        // Plain objective zones answer "Player": a body of that tag rides along.
        SceneObject& player = s.CreateObject("PlayerBody", &obj.transform());
        player.SetTag("Player");
        player.AddComponent<BoxCollider>(kTractorBodyCentre, kTractorBodySize, false);

        for (const MachineLayout& m : kMachines) {
            SceneObject& main =
                Place(s, std::string(m.name) + "Mounted", {0, 0, art::kTractorHitchZ}, 0, &obj);
            Show(main, assets.implement[static_cast<size_t>(m.model)], assets.painted);
            SceneObject& working =
                s.CreateObject(std::string(m.name) + "Working", &main.transform());
            Show(working, assets.workingPart[static_cast<size_t>(m.model)], assets.painted);
            WorkZone(working, m.zoneCentre, m.zoneSize, m.workEffect);
            if (m.workSound) {
                WorkSound(working, opts.sounds.*m.workSound);
            }
            working.SetActive(false);
            main.SetActive(false);
            v.object->GetComponent<VehicleFootprint>()->parts.push_back(
                {&main, art::kTractorHitchZ + m.zoneCentre.z - m.zoneSize.z * 0.5f, m.zoneSize.x});
            MachineryEquipment& record = *machinery.Equipment(m.type);
            record.MainObject = &main;
            record.InteractingObject = &working;
        }
        obj.AddComponent<tigger_objects>();
        CabView(obj, kTractorView, kTractorViewTilt);
        obj.AddComponent<CameraFraming>().smoothFollowSettings = ChaseView(false);
        v.object->GetComponent<VehicleFootprint>()->Apply();
        out.tractor = v;
    }

    FarmVehicle Harvester(std::string name, MachineType type, const FarmPose& position) {
        const bool corn = type == MachineType::Harvestor_Corn;
        FarmVehicle v = Vehicle(std::move(name), position, assets.harvester[corn ? 1 : 0],
                                kHarvesterBodyCentre, kHarvesterBodySize);
        v.object->SetTag("Player");
        v.controller->maxSpeed = 6;
        v.controller->wheelbase = 3.0f;
        v.controller->maxSteerAngle = 30;
        v.machinery->_machineType = type;
        SceneObject& header = s.CreateObject("Header", &v.object->transform());
        Show(header, assets.header[corn ? 1 : 0], assets.painted);
        WorkZone(header, kHeaderZoneCentre, kHeaderZoneSize, true);
        WorkSound(header, opts.sounds.workHarvester);
        header.SetActive(false);
        v.machinery->InteractingObject = &header;
        v.object->GetComponent<VehicleFootprint>()->parts.push_back(
            {&header, kHeaderZoneCentre.z + kHeaderZoneSize.z * 0.5f, kHeaderZoneSize.x});
        v.object->GetComponent<VehicleFootprint>()->Apply();
        CabView(*v.object, kHarvesterView, kHarvesterViewTilt);
        v.object->AddComponent<CameraFraming>().smoothFollowSettings = ChaseView(true);
        return v;
    }

    // The anchor the fixed camera takes on this vehicle.
    void CabView(SceneObject& vehicle, Vec3 at, float tilt) {
        SceneObject& view = Place(s, std::string(kCabViewName), at, 0, &vehicle);
        view.transform().SetLocalRotation(Quat::Euler(tilt, 0, 0));
    }

    void Marker() {
        SceneObject& marker = s.CreateObject("GoalMarker");
        Show(marker, assets.marker, assets.painted);
        marker.SetActive(false);
        elemental = &marker;
    }

    // One object carries the lens, the listener and the game's camera; the vehicle follow
    // camera on it only holds the target, which the game's camera reads.
    void CameraRig() {
        SceneObject& rig = Place(s, "PlayerCamera", {0, 5, -10});
        rig.SetTag("MainCamera");
        rig.transform().LookAt({0, 2, 0});
        auto& follow = rig.AddComponent<FollowCamera>();
        follow.SetEnabled(false);
        out.cameraController = &rig.AddComponent<CameraController>();
        FrameTheWork(*out.cameraController);
        auto& lens = rig.AddComponent<Camera>();
        lens.farClipPlane = 600;
        lens.backgroundColor = opts.sky;
        rig.AddComponent<AudioListener>();

        // Low in front of the lens, so it is in view whichever vehicle is driven.
        SceneObject& arrow = Place(s, "GoalArrow", kArrowInView, 0, &rig);
        arrow.transform().SetLocalScale({0.6f, 0.6f, 0.6f});
        Show(arrow, assets.arrow, assets.painted);
        arrows.push_back(&arrow.AddComponent<DirectionalArrow>());
        arrow.SetActive(false);
        out.cameraRig = &rig;
        out.followCamera = &follow;
        out.camera = &lens;
    }

    void Audio() {
        SceneObject& obj = s.CreateObject("Audio");
        obj.AddComponent<AudioSource>().playOnAwake = false;
        auto& audio = obj.AddComponent<AudioManager>();
        const FarmSounds& sounds = opts.sounds;
        audio.gameSounds = {
            {"Button", sounds.button ? sounds.button : assets.buttonSound},
            {"Typing", sounds.typing ? sounds.typing : assets.typingSound},
            {"TaskComplete", sounds.taskComplete ? sounds.taskComplete : assets.taskCompleteSound},
        };
        audio.backgroundMusic = sounds.music;
        out.audio = &audio;
    }

    void Level() {
        SceneObject& obj = s.CreateObject("LevelManager");
        level = &obj.AddComponent<Level_Manager>();
        Level_Manager& m = *level;
        m.LevelNo = Level_Manager::levels;
        m.playerVehicles = {out.tractor.object, out.wheatHarvester.object,
                            out.cornHarvester.object};
        for (const Ref<FarmingMachineryPart>& part : out.parked) {
            m.playerTools.emplace_back(&part->object());
        }
        // Slot 6 would be the bare tractor's (type 8), which is never parked. It is kept
        // empty so that the last machine, the trolley, sits at length - 2 as well as at 5.
        m.playerTools.emplace_back();
        m.playerCamera = out.cameraRig;
        m.Elemental = elemental;
        m.audio = out.audio;
        m._timeManager = &obj.AddComponent<TimeManager>();
        m.directionalArrow = arrows;

        // Each level's environment holds what only that level shows (its objective zones);
        // the farm itself is shared by all of them.
        SceneObject& environments = s.CreateObject("Environments");
        for (int i = 0; i < Level_Manager::Total_Levels; ++i) {
            Level_Manager::Level_Objects env;
            env.EnvObject = &s.CreateObject("Level" + std::to_string(i), &environments.transform());
            env.levelTime = opts.levelTimes[static_cast<size_t>(i)];
            env.light_setting.DirectionalLight = out.sun;
            env.light_setting.SkyColor = opts.sky;
            m.env_Objects.push_back(env);
        }
        out.levelManager = level;
    }

    Scene& s;
    const FarmSceneOptions& opts;
    const FarmAssets& assets;
    FarmScene out;
    Level_Manager* level = nullptr;
    Ref<SceneObject> elemental;
    std::vector<Ref<DirectionalArrow>> arrows;
};

}  // namespace

std::vector<SceneryItem> DefaultFarmScenery() {
    std::vector<SceneryItem> items;
    auto add = [&](SceneryKind kind, std::string name, Vec3 at, float yaw = 0, Vec3 size = {},
                   int variant = 0) {
        items.push_back({kind, std::move(name), at, yaw, size, variant});
    };
    add(SceneryKind::Road, "MainRoad", {0, 0, -6}, 0, {150, 1, 6});
    add(SceneryKind::Road, "FieldTrack", {-44, 0, 15}, 0, {5, 1, 42});
    add(SceneryKind::Road, "YardApron", {4, 0, 7.5f}, 0, {50, 1, 11});
    add(SceneryKind::Barn, "Barn", {-22, 0, -22});
    add(SceneryKind::Silo, "Silo", {-34, 0, -20});
    add(SceneryKind::Silo, "Silo2", {-39, 0, -23});
    // Fences close the farm to the north, west and east; the road side stays open.
    for (int i = 0; i < 8; ++i) {
        add(SceneryKind::Fence, "FenceNorth" + std::to_string(i),
            {-42.0f + 12.0f * static_cast<float>(i), 0, 36});
    }
    for (int i = 0; i < 3; ++i) {
        const float z = 6.0f + 12.0f * static_cast<float>(i);
        add(SceneryKind::Fence, "FenceWest" + std::to_string(i), {-48, 0, z}, 90);
        add(SceneryKind::Fence, "FenceEast" + std::to_string(i), {48, 0, z}, 90);
    }
    const Vec3 trees[] = {{-60, 0, -14}, {-52, 0, -30}, {-8, 0, -20}, {6, 0, -26},
                          {22, 0, -16},  {38, 0, -24},  {56, 0, -12}, {-58, 0, 20},
                          {58, 0, 30},   {-20, 0, 48},  {10, 0, 52},  {34, 0, 46}};
    int variant = 0;
    for (const Vec3& at : trees) {
        add(SceneryKind::Tree, "Tree" + std::to_string(variant), at,
            37.0f * static_cast<float>(variant), {}, variant);
        ++variant;
    }
    return items;
}

FarmFieldLayout WheatField() {
    return {"WheatField", FarmType::Wheat, CropStatus::Plained, true, {0, 0, 24}, 2, 2};
}

FarmFieldLayout CornField() {
    return {"CornField", FarmType::Corn, CropStatus::Riped, true, {-26, 0, 24}, 2, 2};
}

Field_Manager* FarmScene::Field(std::string_view name) const {
    for (const Ref<Field_Manager>& f : fields) {
        if (f && f->object().name() == name) {
            return f.Get();
        }
    }
    return nullptr;
}

FarmScene BuildFarmScene(Scene& scene, const FarmSceneOptions& options) {
    return FarmBuilder(scene, options).Build();
}

}  // namespace furrow::content
