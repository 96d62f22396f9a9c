#include "content/scenes/FarmSceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "content/art/FarmAssets.h"
#include "content/art/ShowMesh.h"
#include "content/art/WorkSprays.h"
#include "content/ui/FarmUi.h"
#include "content/ui/FeedbackUi.h"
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
#include "engine/ui/Graphic.h"
#include "engine/ui/NoticeBanner.h"
#include "engine/ui/ScalePulse.h"
#include "engine/ui/UiNavigator.h"
#include "engine/ui/UiTree.h"
#include "engine/vehicle/FollowCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/audio/AudioManager.h"
#include "game/audio/MachineWorkSound.h"
#include "game/audio/VehicleEngineSound.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraFraming.h"
#include "game/camera/ViewCutaway.h"
#include "game/controls/PlayerControls.h"
#include "game/farming/Crop_Entity.h"
#include "game/farming/FarmingMachinery.h"
#include "game/farming/FarmingMachineryPart.h"
#include "game/farming/FarmingTrigger.h"
#include "game/farming/Field_Manager.h"
#include "game/farming/VehicleFootprint.h"
#include "game/farming/tigger_objects.h"
#include "game/hud/DirectionalArrow.h"
#include "game/hud/NearFade.h"
#include "game/hud/PauseMenu.h"
#include "game/keys/Tags.h"
#include "game/level/Level_Changer.h"
#include "game/level/Level_Manager.h"
#include "game/level/TimeManager.h"
#include "game/missions/MachineGuide.h"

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
// Zone centre and size, whether the machine throws up clods, and its work sound.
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
constexpr Vec3 kArrowInView{0, 1.1f, 7};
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

// The chase views look over the vehicle far down the way ahead, shallow enough that the
// horizon stays in the upper part of the picture (about a fifth from the top) while the
// ground just behind the vehicle is still in it. The tractor's machine trails behind it, so
// its view stands far enough back to keep the machine and the field around it in the
// picture, and high enough to see a machine ahead over the cab; a harvester's header sits
// low in front of a tall body and is only seen over the cab, from high up.
CameraSmoothFollowSettings ChaseView(bool overTheCab) {
    CameraSmoothFollowSettings chase;
    chase.distance = overTheCab ? 8.0f : 15.5f;
    chase.height = overTheCab ? 12.0f : 9.5f;
    chase.viewHeightRatio = 0;
    chase.lookAhead = overTheCab ? 25.0f : 13.5f;
    chase.keepBehindInReverse = true;
    return chase;
}

}  // namespace

Vec3 AlongTheRoad(const std::vector<SceneryItem>& roads, Vec3 from, Vec3 goal) {
    constexpr float kFar = 40;       // m: a nearer goal is pointed at straight
    constexpr float kNearRoad = 20;  // m from a road's middle to be led onto it
    constexpr float kMinRun = 20;    // m along the road that make it worth taking
    constexpr float kAhead = 15;     // m ahead along the road that the arrow points
    auto flat = [](Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); };
    const float direct = flat(from, goal);
    if (direct < kFar) {
        return goal;
    }
    float best = direct;
    Vec3 aim = goal;
    for (const SceneryItem& road : roads) {
        const float yaw = road.yaw * kDeg2Rad;
        const bool wide = road.size.x >= road.size.z;
        const Vec3 dir =
            wide ? Vec3{std::cos(yaw), 0, -std::sin(yaw)} : Vec3{std::sin(yaw), 0, std::cos(yaw)};
        const float half = (wide ? road.size.x : road.size.z) * 0.5f;
        const float halfWidth = (wide ? road.size.z : road.size.x) * 0.5f;
        const Vec3 c{road.position.x, 0, road.position.z};
        auto along = [&](Vec3 p) {
            return std::clamp((p.x - c.x) * dir.x + (p.z - c.z) * dir.z, -half, half);
        };
        auto point = [&](float t) { return c + dir * t; };
        const float s0 = along(from), s1 = along(goal);
        const float off = flat(from, point(s0));
        // Yards and squares (wider than a road) are crossed, not followed.
        if (std::fabs(s1 - s0) < kMinRun || off > kNearRoad || halfWidth > 4) {
            continue;
        }
        const float cost = off + std::fabs(s1 - s0) + flat(point(s1), goal);
        if (cost > direct * 1.3f || (best < direct && cost >= best)) {
            continue;
        }
        best = cost;
        const float sign = s1 > s0 ? 1.0f : -1.0f;
        if (off > halfWidth) {
            // Onto the road, a little way on toward the goal.
            aim = point(s0 + sign * std::min(8.0f, std::fabs(s1 - s0)));
        } else if (std::fabs(s1 - s0) > kAhead) {
            aim = point(s0 + sign * kAhead);
        } else {
            aim = goal;  // the road's end is near: straight on to the goal
        }
        aim.y = goal.y;
    }
    return aim;
}

namespace {

// No view goes under the ground or into the buildings.
void FrameTheWork(CameraController& camera) {
    camera.smoothFollowSettings = ChaseView(false);
    camera.orbitSettings.minVerticalAngle = 5;
    // A drag across the screen turns the view half way round, one up the screen tilts it
    // across most of its range; the wheel zooms a few metres a notch, out to a whole field.
    camera.dragTurnAcrossScreen = 180;
    camera.dragTiltAcrossScreen = 90;
    camera.orbitSettings.distanceSpeed = 40;
    camera.orbitSettings.maxDistance = 60;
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
        Guide();
        detail::BuildLevelManagerUi(s, *level, *out.audio);
        auto& prompts = *out.tractor.object->GetComponent<tigger_objects>();
        prompts.checkLevel = level;
        if (opts.withHud) {
            detail::BuildHud(s, *level, out);
            detail::BuildObjectiveDoneBanner(s, out.hud->object(), out.audio.Get());
            prompts.connectButton = out.touch.mount;
            prompts.startMachineButton = out.touch.start;
            // A drag that begins on the look pad turns the camera, as the pad means it to.
            out.cameraController->lookSurface = [pad = out.touch.touchPad](Vec2 at) {
                const std::vector<UiHit> hits = UiTree::RaycastAll(at);
                return pad.IsAlive() && !hits.empty() && hits.front().graphic &&
                       &hits.front().graphic->object() == pad.Get();
            };
        }
        if (opts.withLevelFlow) {
            detail::BuildLevelFlow(s, *level, out);
            detail::CountCoinsUp(*out.levelChanger);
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
        // Grass on out to the far clip around the farm, so the ground's edge never shows
        // sky below the horizon: four strips that meet the farm's ground edge to edge.
        constexpr float kBeyond = 1200;
        const float inner = opts.groundSize;
        const float band = (kBeyond - inner) * 0.5f;
        const struct {
            Vec2 size;
            Vec3 at;
        } strips[] = {{{kBeyond, band}, {0, 0, (inner + band) * 0.5f}},
                      {{kBeyond, band}, {0, 0, -(inner + band) * 0.5f}},
                      {{band, inner}, {(inner + band) * 0.5f, 0, 0}},
                      {{band, inner}, {-(inner + band) * 0.5f, 0, 0}}};
        for (const auto& strip : strips) {
            SceneObject& beyond = Place(s, "GroundBeyond",
                                        opts.groundCentre + strip.at - Vec3{0, 0.02f, 0}, 0, &root);
            Show(beyond, Mesh::Plane(strip.size, 4), assets.grass);
        }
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
            // Anything taller than a fence may stand between the camera and the vehicle.
            if (size.y > 2) {
                tallScenery.emplace_back(&o);
            }
        };
        const size_t variant = static_cast<size_t>(std::max(item.variant, 0));
        switch (item.kind) {
            case SceneryKind::Road:
                roads.push_back(item);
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
        // Seen from right beside the machine it would fill the picture: it fades out close up.
        auto& fade = highlight.AddComponent<NearFade>();
        fade.faceCamera = true;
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

    // The zone under a working part, with what it throws up while it works: clods where it
    // breaks ground (`clods`), and the dust, chaff, seed, water or mist of its machine.
    FarmingTrigger& WorkZone(SceneObject& workingPart, MachineType type, Vec3 centre, Vec3 size,
                             bool clods) {
        SceneObject& zone = s.CreateObject("WorkZone", &workingPart.transform());
        zone.AddComponent<BoxCollider>(centre, size, true);
        auto& trigger = zone.AddComponent<FarmingTrigger>();
        if (type == MachineType::Trolly) {
            return trigger;
        }
        SceneObject& effect = Place(s, "WorkEffect", centre, 0, &zone);
        if (clods) {
            Show(effect, assets.dust, assets.painted);
        }
        AddWorkSpray(s, zone, effect, type, size);
        effect.SetActive(false);
        trigger.particle = &effect;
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
        // A farm tractor turns about in little more than its own length: most of the lock is
        // kept at speed, and the governor eases it to a crawl at full lock.
        v.controller->highSpeedSteerFactor = 0.6f;
        v.controller->fullLockSpeed = 4;
        FarmingMachinery& machinery = *v.machinery;
        machinery._machineType = MachineType::Tractor;

        // Plain objective zones answer "Player": a body of that tag rides along.
        SceneObject& player = s.CreateObject("PlayerBody", &obj.transform());
        player.SetTag(Tags::Player);
        player.AddComponent<BoxCollider>(kTractorBodyCentre, kTractorBodySize, false);

        for (const MachineLayout& m : kMachines) {
            SceneObject& main =
                Place(s, std::string(m.name) + "Mounted", {0, 0, art::kTractorHitchZ}, 0, &obj);
            Show(main, assets.implement[static_cast<size_t>(m.model)], assets.painted);
            SceneObject& working =
                s.CreateObject(std::string(m.name) + "Working", &main.transform());
            Show(working, assets.workingPart[static_cast<size_t>(m.model)], assets.painted);
            WorkZone(working, m.type, m.zoneCentre, m.zoneSize, m.workEffect);
            if (m.workSound) {
                WorkSound(working, opts.sounds.*m.workSound);
            }
            working.SetActive(false);
            if (m.type == MachineType::Trolly) {
                // Grain on the bed, shown while a delivery has the trolley loaded.
                SceneObject& load = s.CreateObject("Load", &main.transform());
                Show(load, assets.workingPart[static_cast<size_t>(m.model)], assets.painted);
                load.SetActive(false);
            }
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
        v.object->SetTag(Tags::Player);
        v.controller->maxSpeed = 6;
        v.controller->wheelbase = 3.0f;
        // Steered hard enough to come about at a field's headland.
        v.controller->maxSteerAngle = 40;
        v.controller->highSpeedSteerFactor = 0.7f;
        v.controller->fullLockSpeed = 3.5f;
        v.machinery->_machineType = type;
        SceneObject& header = s.CreateObject("Header", &v.object->transform());
        Show(header, assets.header[corn ? 1 : 0], assets.painted);
        WorkZone(header, type, kHeaderZoneCentre, kHeaderZoneSize, true);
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
        rig.AddComponent<ViewCutaway>().scenery = tallScenery;
        auto& lens = rig.AddComponent<Camera>();
        lens.farClipPlane = 600;
        lens.backgroundColor = opts.sky;
        rig.AddComponent<AudioListener>();

        // In front of the lens above the middle of the picture, over the way ahead and clear
        // of the vehicle below it, whichever vehicle is driven.
        SceneObject& arrow = Place(s, "GoalArrow", kArrowInView, 0, &rig);
        arrow.transform().SetLocalScale({0.7f, 0.7f, 0.7f});
        Show(arrow, assets.arrow, assets.painted);
        auto& guide = arrow.AddComponent<DirectionalArrow>();
        guide.faceViewer = 0.6f;
        // A far goal is led to along the road, as the way there runs.
        guide.leadTo = [roads = roads,
                        camera = Ref<CameraController>(out.cameraController)](Vec3 goal) {
            const SceneObject* driven = camera.IsAlive() ? camera->target.Get() : nullptr;
            return driven ? AlongTheRoad(roads, driven->transform().position(), goal) : goal;
        };
        arrows.push_back(&guide);
        arrow.SetActive(false);
        out.cameraRig = &rig;
        out.followCamera = &follow;
        out.camera = &lens;
    }

    // The guide arrow leads to the machine to fetch, and then to the field it works, while
    // the level shows no goal of its own.
    void Guide() {
        auto& guide = out.cameraRig->AddComponent<MachineGuide>();
        guide.arrow = arrows.empty() ? nullptr : arrows.front().Get();
        for (const Ref<FarmingMachineryPart>& part : out.parked) {
            guide.machines.push_back(part);
        }
        guide.tractor = out.tractor.machinery;
        guide.vehicles = {out.tractor.machinery, out.wheatHarvester.machinery,
                          out.cornHarvester.machinery};
        guide.fields = out.fields;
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
            {std::string(CueInfo(SoundCue::Coins).sound),
             sounds.coins ? sounds.coins : assets.coinsSound},
            {std::string(CueInfo(SoundCue::TimeRunningOut).sound), assets.timeRunningOutSound},
            {std::string(CueInfo(SoundCue::ObjectiveDone).sound),
             sounds.objectiveDone ? sounds.objectiveDone : assets.objectiveDoneSound},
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
    std::vector<Ref<SceneObject>> tallScenery;
    std::vector<SceneryItem> roads;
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
