/*
 * Builds the farm world that the objective tests play in, with short calls to act on it and to
 * read it back. The constructor makes the crop looks in a scene of their own; Open then loads the
 * level and adds HUD, fields, vehicles and parked machines in a fixed order, because the other
 * helpers find them by index. Open therefore has to run before those helpers are used. Work,
 * Hitch, Drive and OpenGate change the world directly, and a script reacts when Frame next steps
 * the engine. Results are read from the preference store, the log and the live objects.
 */
#include "tests/game/missions/MissionScene.h"

#include <cstdio>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Objects.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "game/farming/Crop_Entity.h"
#include "game/hud/CutsceneActivity.h"
#include "game/hud/vHUDController.h"
#include "game/level/Level_Changer.h"
#include "game/level/MissionDescription.h"
#include "game/missions/ObjectiveScene.h"

namespace furrow::test {

namespace {

// Paired by index with `records` in the constructor, so both lists must keep the same order.
// TileLook returns these names, and tests compare against them literally.
const char* const kLookNames[] = {"ClearedLook", "PlowedLook", "SeededLook",   "WateredLook",
                                  "SprayedLook", "RipedLook",  "HarvestedLook"};

// One idle state is enough: the tests look at an animator's bools, not at what it plays. The names
// must match the strings used in Guided, OpenGate and BannerShown.
AnimatorControllerPtr BoolController(std::initializer_list<const char*> bools) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddLayer("Base").AddState("Idle");
    for (const char* name : bools) {
        controller->AddBool(name);
    }
    return controller;
}

}  // namespace

// The templates are made once per fixture and shared by both fields through `properties`, so a
// test that calls Open several times keeps using the same ones.
MissionScene::MissionScene() {
    CropProperty* records[] = {&properties->clearedLand,   &properties->plowedLand,
                               &properties->seededLand,    &properties->wateredLand,
                               &properties->sprayedLand,   &properties->ripedLand,
                               &properties->cultivatedLand};
    // Seven is the length of both arrays; a new look needs an entry in each and a higher bound
    // here.
    for (int i = 0; i < 7; ++i) {
        records[i]->_object = &looks.CreateObject(kLookNames[i]);
        records[i]->_material = std::make_shared<Material>("Standard", kLookNames[i]);
    }
}

// Load comes first because everything after it hangs objects on the manager and the tractor that
// the loaded level provides.
void MissionScene::Open() {
    Load();
    Level_Manager& m = Manager();

    SceneObject& hudObj = CreateObject("HUD");
    auto& hud = hudObj.AddComponent<vHUDController>();
    auto slide = BoolController({"Animate"});
    // The push order gives the slot numbers that BannerText and BannerShown take, 0 and 1.
    for (int i = 0; i < 2; ++i) {
        SceneObject& root = CreateObject("Banner" + std::to_string(i), &hudObj.transform());
        Message slot;
        slot.anim = &root.AddComponent<Animator>();
        slot.anim->controller = slide;
        slot.msg = &CreateObject("Text", &root.transform()).AddComponent<Text>();
        hud.banners.push_back(slot);
    }

    wheat = &AddField("WheatField", FarmType::Wheat);
    corn = &AddField("CornField", FarmType::Corn);

    SceneObject& tractor = *m.playerVehicles[0];
    // The same tag that AddZone puts in tagtoDetect.
    tractor.SetTag("Tractor");
    auto& tractorMachinery = tractor.AddComponent<FarmingMachinery>();
    for (int t = 0; t < kTools; ++t) {
        // The machine's body on the tractor, where a machine put down again is parked.
        SceneObject& body = CreateObject("Mounted" + std::to_string(t), &tractor.transform());
        body.SetActive(false);
        // Tool index and machine type differ by two: tool 4 is the type with value 6. The same
        // offset is used for the parked machines below.
        tractorMachinery.Equipment(static_cast<MachineType>(t + 2))->MainObject = &body;
    }
    // Appended behind the tractor in this order, which makes the wheat harvester vehicle 1 and the
    // corn harvester vehicle 2.
    for (MachineType type : {MachineType::Harvestor_Wheat, MachineType::Harvestor_Corn}) {
        SceneObject& v =
            CreateObject(type == MachineType::Harvestor_Wheat ? "WheatHarvester" : "CornHarvester");
        v.AddComponent<VehicleController>();
        auto& machinery = v.AddComponent<FarmingMachinery>();
        machinery._machineType = type;
        SceneObject& header = CreateObject("Header", &v.transform());
        header.SetActive(false);
        machinery.InteractingObject = &header;
        m.playerVehicles.emplace_back(&v);
    }

    for (int t = 0; t < kTools; ++t) {
        SceneObject& obj = CreateObject("Parked" + std::to_string(t));
        auto& part = obj.AddComponent<FarmingMachineryPart>();
        part._machineryPart = static_cast<MachineType>(t + 2);
        SceneObject& highlight = CreateObject("Highlight", &obj.transform());
        highlight.SetActive(false);
        // Starts dark, so a lit highlight seen later was switched on by a script.
        part._particle = &highlight;
        m.playerTools.emplace_back(&obj);
    }
    Frame();
}

// Tiles are added in index order and TileLook depends on it. The field starts as Plained, a status
// that the targets given by the tests differ from, so a set-up that did not happen shows.
Field_Manager& MissionScene::AddField(const std::string& name, FarmType type) {
    SceneObject& obj = CreateObject(name);
    auto& field = obj.AddComponent<Field_Manager>();
    field.farmType = type;
    field.cropStatus = CropStatus::Plained;
    field.fieldProperties = properties;
    field.OnStart = true;
    for (int i = 0; i < kTiles; ++i) {
        SceneObject& tile = CreateObject("Tile" + std::to_string(i), &obj.transform());
        tile.AddComponent<Crop_Entity>();
        CreateObject("Soil", &tile.transform())
            .AddComponent<MeshRenderer>()
            .SetSharedMaterial(soil);
    }
    return field;
}

void MissionScene::Frame() {
    engine.Step(kFrame);
}

// Adding both parts keeps the sum right when coins move from the level into the store: 200 held
// and 0 stored reads the same as 0 held and 200 stored. Without a changer the held part counts as
// 0.
int MissionScene::Coins() {
    const Level_Changer* changer = Level_Changer::instance();
    return Prefs::GetInt("money", 0) + (changer ? changer->pendingCoins() : 0);
}

// Counts log lines, so a test that plays several levels has to clear the log between them.
int MissionScene::LevelEndsStarted() {
    return log.Count(ObjectiveScene::kLevelCompleteLine);
}

bool MissionScene::CompletePanelShown() {
    return Panel(2).activeSelf();
}

// Pads to four digits: an end score of 200 and a reward of 50 give "0250". The reward is looked up
// for the level current at the call.
std::string MissionScene::WonText(int endScore) {
    char buf[16];
    std::snprintf(
        buf, sizeof buf, "%04d",
        endScore + MissionDescription::rewards[static_cast<size_t>(Level_Manager::levels)]);
    return buf;
}

std::vector<std::string> MissionScene::MissionErrors() {
    std::vector<std::string> out;
    for (const std::string& line : log.Lines(LogLevel::Error)) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (line.rfind("[missions]", 0) == 0) {
            out.push_back(line);
        }
    }
    return out;
}

void MissionScene::Work(Field_Manager& field, int tiles) {
    for (Transform* child : field.transform().children()) {
        auto* tile = child->object().GetComponent<Crop_Entity>();
        // Tiles already worked are passed over, so calls add up: 7 and then 1 make 8. Asking for
        // more than are left works the rest and reports nothing.
        if (tiles > 0 && tile && !tile->Interacted) {
            tile->ChangeCondition();
            --tiles;
        }
    }
}

std::string MissionScene::TileLook(const Field_Manager& field, int tile) {
    const Transform& t = *field.transform().children()[static_cast<size_t>(tile)];
    // The field draws a look of renderers itself; any other stands on the tile as a clone.
    const auto* crop = t.object().GetComponent<Crop_Entity>();
    // Without a Crop_Entity or a drawn look the optional is empty, and the search goes on among
    // the tile's children.
    if (const std::optional<CropStatus> drawn = crop ? crop->drawnLook() : std::nullopt) {
        return field.StatusTemplate(*drawn)->name();
    }
    for (Transform* c : t.children()) {
        if (c->object().name() != "Soil" && c->object().activeSelf()) {
            return c->object().name();
        }
    }
    return "";
}

SceneObject& MissionScene::Vehicle(int i) {
    return *Manager().playerVehicles[static_cast<size_t>(i)];
}

FarmingMachinery& MissionScene::Machinery(int i) {
    return *Vehicle(i).GetComponent<FarmingMachinery>();
}

void MissionScene::Hitch(int vehicle, MachineType type) {
    SendCall(Vehicle(vehicle), "SwitchMachines", type, Receiver::Required);
}

void MissionScene::Drive(int vehicle) {
    Manager().CycleVehicles(vehicle);
}

// Valid for tools 0 to 5; an entry made by AddTool has no FarmingMachineryPart to return.
FarmingMachineryPart& MissionScene::Parked(int tool) {
    return *Manager().playerTools[static_cast<size_t>(tool)]->GetComponent<FarmingMachineryPart>();
}

bool MissionScene::Highlighted(int tool) {
    return Parked(tool)._particle->activeSelf();
}

void MissionScene::AddTool(const std::string& name) {
    Manager().playerTools.emplace_back(&CreateObject(name));
}

SceneObject& MissionScene::AddGuide(const std::string& name) {
    SceneObject& obj = CreateObject(name);
    obj.AddComponent<Animator>().controller = BoolController({"ScaleInOut"});
    obj.AddComponent<CutsceneActivity>();
    return obj;
}

bool MissionScene::Guided(const SceneObject& guide) {
    return guide.GetComponent<Animator>()->GetBool("ScaleInOut");
}

SceneObject& MissionScene::AddGate() {
    SceneObject& obj = CreateObject("Gate");
    obj.AddComponent<Animator>().controller = BoolController({"open"});
    return obj;
}

void MissionScene::OpenGate(SceneObject& gate) {
    gate.GetComponent<Animator>()->SetBool("open", true);
}

// Switched off before the component is added, so the zone waits until a script activates it, which
// tests read through activeSelf.
DetectTriggerTag& MissionScene::AddZone(const std::string& name) {
    SceneObject& obj = CreateObject(name);
    obj.SetActive(false);
    auto& zone = obj.AddComponent<DetectTriggerTag>();
    zone.tagtoDetect = {"Tractor"};
    zone.machineType = MachineType::Trolly;
    return zone;
}

const std::string& MissionScene::BannerText(int slot) {
    return vHUDController::instance()->banners[static_cast<size_t>(slot)].msg->text;
}

bool MissionScene::BannerShown(int slot) {
    return vHUDController::instance()->banners[static_cast<size_t>(slot)].anim->GetBool("Animate");
}

}  // namespace furrow::test
