/*
 * Turns a level definition into a playable scene, or builds an error screen with a way back. The
 * definition first becomes farm options and the farm is built from them; then zones, guides and
 * the gate go under the level's environment object and into a map by name. The objective script
 * comes after these because it finds its objects through that map. The field counter and the
 * trolley's load are wired last, from the same definition and the finished farm.
 */
#include "content/scenes/LevelScene.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

#include "content/art/FarmAssets.h"
#include "content/art/FarmEffects.h"
#include "content/art/ShowMesh.h"
#include "content/scenes/TownRoads.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/LookAtCamera.h"
#include "game/hud/CutsceneActivity.h"
#include "game/hud/GuideMotion.h"
#include "game/level/GateControl.h"
#include "game/level/MissionDescription.h"
#include "game/missions/DetectTrigger.h"
#include "game/missions/DetectTriggerTag.h"
#include "game/missions/FieldProgressCounter.h"
#include "game/missions/MissionRegistry.h"
#include "game/missions/TrolleyLoad.h"

namespace furrow::content {

namespace {

// Serves one level: Build fills `out` step by step, and later steps read what earlier ones put
// there. The scene, the definition and the sounds are held by reference, so all three must outlive
// the builder.
class LevelBuilder {
public:
    LevelBuilder(Scene& scene, const LevelDefinition& level, int index,
                 const FarmSounds& farmSounds)
        : s(scene), def(level), levelIndex(index), assets(FarmAssets::Get()), sounds(farmSounds) {}

    // The farm comes first because everything else hangs from it: the vehicles, the fields and the
    // level manager whose environment object becomes the parent of the level's own objects. The
    // level manager is dereferenced unchecked, so the options must keep the level flow on, and
    // levelIndex must be a valid index into env_Objects.
    LevelScene Build() {
        out.farm = BuildFarmScene(s, LevelSceneOptions(def, levelIndex, sounds));
        WireFarmEffects(s, out.farm);
        Level_Manager& manager = *out.farm.levelManager;
        out.environment = manager.env_Objects[static_cast<size_t>(levelIndex)].EnvObject;
        SceneObject& env = *out.environment;

        // These keys are the names a level file uses for its vehicles in the mission's lists.
        // emplace keeps the first entry under a name, so a zone or guide called "Tractor" would
        // not replace the vehicle here.
        out.objects.emplace("Tractor", out.farm.tractor.object);
        out.objects.emplace("WheatHarvester", out.farm.wheatHarvester.object);
        out.objects.emplace("CornHarvester", out.farm.cornHarvester.object);
        for (const ZoneLayout& zone : def.zones) {
            out.objects.emplace(zone.name, &Zone(env, zone));
        }
        for (const GuideLayout& guide : def.guides) {
            out.objects.emplace(guide.name, &Guide(env, guide));
        }
        if (def.gate) {
            out.objects.emplace(def.gate->name, &Gate(env, *def.gate));
        }
        if (def.city) {
            TownRoads(env);
        }
        // Runs after the zones, guides and gate are in the map: Wiring looks names up with at(),
        // which throws for one that is not there yet.
        Script(env);
        Counter(env);
        TrolleyLoads(env);
        // Behind the objective panel the clock shows the time the level gives; it runs from
        // the confirmation on.
        if (Level_Changer* lc = out.farm.levelChanger.Get(); lc && lc->timeText) {
            // The fraction of a second is dropped, then split into minutes and seconds: a limit of
            // 150 gives 150 / 60 = 2 and 150 % 60 = 30, shown as "02:30".
            const int seconds = static_cast<int>(def.timeLimit);
            char clock[16];
            std::snprintf(clock, sizeof clock, "%02d:%02d", seconds / 60, seconds % 60);
            lc->timeText->text = clock;
        }
        return out;
    }

private:
    // The grain the trolley carries between its bays, when the level has a delivery.
    void TrolleyLoads(SceneObject& env) {
        std::vector<DetectTriggerTag*> bays;
        // Bays are collected in the order of the level's zones, and that order decides which one
        // loads and which one unloads.
        for (const ZoneLayout& zone : def.zones) {
            if (zone.machineType == MachineType::Trolly) {
                if (Transform* t = env.transform().Find(zone.name)) {
                    bays.push_back(t->object().GetComponent<DetectTriggerTag>());
                }
            }
        }
        // The load is looked up in two steps, the mounted trolley and then its child, with a null
        // check between them so that a tractor without the trolley ends in the return below.
        Transform* grain = out.farm.tractor.object->transform().Find("TrolleyMounted");
        grain = grain ? grain->Find("Load") : nullptr;
        if (bays.empty() || !grain) {
            return;
        }
        auto& load = env.AddComponent<TrolleyLoad>();
        load.load = &grain->object();
        // With two bays the first loads and the last unloads. With a single bay there is no
        // loading bay, and that one bay is where the trolley unloads.
        load.loadingBay = bays.size() > 1 ? bays.front() : nullptr;
        load.unloadingBay = bays.back();
    }

    // The town's roads are marked, with signs at their turns to the bay the delivery goes to.
    void TownRoads(SceneObject& env) {
        const auto bay = std::find_if(def.zones.begin(), def.zones.end(), [](const ZoneLayout& z) {
            return z.machineType == MachineType::Trolly;
        });
        // Without a trolley bay there is no goal for the signs to point to, so the roads get
        // neither markings nor signs.
        if (bay == def.zones.end()) {
            return;
        }
        MarkTownRoads(s, env, def.scenery, bay->centre, bay->name);
    }

    // A bay named for the silo, the market or a field shows a picture of it on its sign.
    const std::shared_ptr<Mesh>& SignFor(const std::string& zoneName) const {
        // The name is lowered first so that the match ignores case. The cast to unsigned char is
        // needed because tolower is undefined for negative char values.
        std::string lower;
        for (const char c : zoneName) {
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // The first match wins, so the order of the tests matters: "FieldSilo" gets the silo's
        // sign, not the field's. PictureOf in TownRoads.cpp tests the same words in the same
        // order, which keeps the road signs in step with the bay's.
        if (lower.find("silo") != std::string::npos) {
            return assets.siloSign;
        }
        if (lower.find("market") != std::string::npos) {
            return assets.marketSign;
        }
        if (lower.find("field") != std::string::npos) {
            return assets.fieldSign;
        }
        return assets.zoneSign;
    }

    // Builds one objective area: a box that detects, a painted bay and a sign above it, the last
    // two as children so that they follow the zone.
    SceneObject& Zone(SceneObject& env, const ZoneLayout& layout) {
        SceneObject& o = s.CreateObject(layout.name, &env.transform());
        o.transform().SetPosition(layout.centre);
        // The box is centred half its height above the zone's origin, so it stands on the ground
        // instead of being half sunk: a size.y of 4 puts its middle at 2.
        o.AddComponent<BoxCollider>(Vec3{0, layout.size.y * 0.5f, 0}, layout.size, true);
        // A zone that names a machine type gets the detector that also checks tags. Without one
        // the plain detector is used, and the layout's tags are not read.
        if (layout.machineType) {
            auto& zone = o.AddComponent<DetectTriggerTag>();
            zone.tagtoDetect = layout.tags;
            zone.machineType = *layout.machineType;
            zone.HasDirection = layout.hasDirection;
        } else {
            o.AddComponent<DetectTrigger>().HasDirection = layout.hasDirection;
        }
        // The painted bay shows where to stop; the goal marker rises over it while it waits.
        SceneObject& bay = s.CreateObject(layout.name + "Bay", &o.transform());
        bay.transform().SetLocalPosition({0, 0.03f, 0});
        bay.transform().SetLocalScale({layout.size.x, 1, layout.size.z});
        Show(bay, assets.zoneBay, assets.painted);
        // Its sign turns to face whoever looks, so it reads from any side of the bay.
        SceneObject& sign = s.CreateObject(layout.name + "Sign", &o.transform());
        sign.transform().SetLocalPosition({0, 3.4f, 0});
        Show(sign, SignFor(layout.name), assets.painted);
        sign.AddComponent<LookAtCamera>();
        // Switched off only when complete, and its bay and sign go with it as children. A zone has
        // to be activated before it can take part in the level.
        o.SetActive(false);
        return o;
    }

    // Builds a guidance marker as two objects: the outer one is animated and the inner one holds
    // the arrow. The arrow's own turn and size stay untouched whatever scale the outer object is
    // given.
    SceneObject& Guide(SceneObject& env, const GuideLayout& layout) {
        SceneObject& o = s.CreateObject(layout.name, &env.transform());
        // A height above zero in the file is kept; any other is raised by 5. So y = 2 stays 2,
        // while y = 0 becomes 5.
        o.transform().SetPosition(layout.position +
                                  Vec3{0, layout.position.y > 0 ? 0.0f : 5.0f, 0});
        // At zero scale nothing of the marker can be seen, so it stays hidden until its scale is
        // raised.
        o.transform().SetLocalScale({0, 0, 0});
        auto& anim = o.AddComponent<Animator>();
        anim.controller = assets.guidePulse;
        o.AddComponent<GuideMotion>().anim = &anim;
        o.AddComponent<CutsceneActivity>();
        SceneObject& arrow = s.CreateObject(layout.name + "Arrow", &o.transform());
        arrow.transform().SetLocalRotation(Quat::Euler(90, 0, 0));
        arrow.transform().SetLocalScale({1.4f, 1.4f, 1.4f});
        Show(arrow, assets.arrow, assets.painted);
        return o;
    }

    // Builds the posts, the swinging bar and the solid that closes the opening, and hands the
    // level manager and that solid to GateControl.
    SceneObject& Gate(SceneObject& env, const GateLayout& layout) {
        SceneObject& o = s.CreateObject(layout.name, &env.transform());
        o.transform().SetPositionAndRotation(layout.position, Quat::Euler(0, layout.yaw, 0));
        Show(o, assets.gatePosts, assets.painted);
        SceneObject& bar = s.CreateObject("Bar", &o.transform());
        // The bar's origin sits at one end of the opening, half the gate's width from the middle,
        // so that turning it swings the bar from the post and not about its centre.
        bar.transform().SetLocalPosition({-FarmAssets::kGateWidth / 2, 1.2f, 0});
        Show(bar, assets.gateBar, assets.painted);
        auto& anim = o.AddComponent<Animator>();
        anim.controller = assets.gateSwing;
        // Shut, it stops vehicles: a solid across the opening, on the obstacle layer.
        SceneObject& block = s.CreateObject("GateBlock", &o.transform());
        // The solid has an object of its own so that only it is on the obstacle layer, and the
        // posts and the bar keep theirs.
        block.SetLayer(kObstacleLayer);
        auto& solid = block.AddComponent<BoxCollider>(
            Vec3{0, 0.8f, 0}, Vec3{FarmAssets::kGateWidth, 1.6f, 0.4f}, false);
        auto& control = o.AddComponent<GateControl>();
        control.level = out.farm.levelManager;
        control.blocker = &solid;
        return o;
    }

    Field_Manager* FieldNamed(const std::string& name) const { return out.farm.Field(name); }

    // Translates the mission's names into scene objects and fields. It needs the finished name map
    // and the finished farm, and a name in the activities or nextCheck that the map lacks throws
    // from at().
    ScriptWiring Wiring() const {
        const MissionLayout& m = def.mission;
        ScriptWiring w;
        w.parent = out.farm.levelManager;
        // The activities keep the file's order, as the lines do.
        for (const std::string& name : m.activities) {
            w.activities.push_back(out.objects.at(name));
        }
        w.lines = m.lines;
        // A crop check that the file leaves out stays empty in the wiring, so the script can tell
        // "no check" from a check on a field.
        auto field = [&](const std::optional<FieldCheck>& check) {
            return check ? std::optional<ScriptWiring::Field>(
                               {FieldNamed(check->field), check->status, check->check})
                         : std::nullopt;
        };
        w.wheat = field(m.wheat);
        w.corn = field(m.corn);
        w.machineType = m.machineType;
        if (!m.nextCheck.empty()) {
            w.nextCheck = out.objects.at(m.nextCheck);
        }
        return w;
    }

    // Adds the mission's component by looking its name up in the registry. When the name is
    // unknown, the "Objectives" object stays empty and out.script stays unset.
    void Script(SceneObject& env) {
        SceneObject& o = s.CreateObject("Objectives", &env.transform());
        const MissionEntry* mission = FindMission(def.mission.script);
        if (!mission) {
            return;
        }
        out.script = &mission->add(o, Wiring());
        // The members that do not light the machine to fetch themselves: the level does.
        if (mission->highlight == MachineHighlight::ByLevel && def.mission.machineType &&
            IsAttachable(*def.mission.machineType)) {
            // The parked machines are indexed by tool, which is why IsAttachable is tested first:
            // ToolIndex is asked only for a machine that can be attached. The slot and its
            // particle may both be empty, and then nothing is lit.
            const auto& part =
                out.farm.parked[static_cast<size_t>(ToolIndex(*def.mission.machineType))];
            if (SceneObject* highlight = part ? part->_particle.Get() : nullptr) {
                highlight->SetActive(true);
            }
        }
    }

    // Sets up progress counting for the mission's fields, wheat before corn.
    void Counter(SceneObject& env) {
        auto& counter =
            s.CreateObject("FieldCounter", &env.transform()).AddComponent<FieldProgressCounter>();
        for (const auto* check : {&def.mission.wheat, &def.mission.corn}) {
            // Both halves of the test are needed: the check must be present in the file, and its
            // own flag must be on. A field that is named with the flag off is not counted.
            if (*check && (*check)->check) {
                counter.fields.emplace_back(FieldNamed((*check)->field));
            }
        }
        // The threshold comes with the mission's registry entry; with no entry the counter keeps
        // its default.
        if (const MissionEntry* mission = FindMission(def.mission.script)) {
            counter.threshold = mission->fieldThreshold;
        }
    }

    Scene& s;
    const LevelDefinition& def;
    int levelIndex;
    const FarmAssets& assets;
    const FarmSounds& sounds;
    LevelScene out;
};

}  // namespace

// levelIndex is used directly as an index into levelTimes, so it must already be in range;
// RegisterScenes passes it through PlayableLevel before it gets here.
FarmSceneOptions LevelSceneOptions(const LevelDefinition& level, int levelIndex,
                                   const FarmSounds& sounds) {
    FarmSceneOptions o;
    o.fields = level.fields;
    o.levelIndex = levelIndex;
    o.levelTimes[static_cast<size_t>(levelIndex)] = level.timeLimit;
    o.scenery = level.scenery;
    o.tractor = level.tractor;
    o.wheatHarvester = level.wheatHarvester;
    o.cornHarvester = level.cornHarvester;
    o.parked = level.parked;
    o.sky = level.sky;
    o.sounds = sounds;
    // The grass reaches past everything the level places, with room to turn at the edges.
    float reach = 80;
    auto cover = [&](Vec3 p, float margin) {
        // Keeps the largest distance on either axis, measured from x = 0 and z = 10. Starting from
        // 80, the ground is at least 160 across.
        reach = std::max({reach, std::fabs(p.x) + margin, std::fabs(p.z - 10) + margin});
    };
    for (const FarmFieldLayout& f : level.fields) {
        // The field's longer side counts in full, plus 40. A field of 10 by 20 tiles at x = 100
        // has a margin of 60, so reach becomes 160 and the ground 320 wide.
        cover(f.centre, static_cast<float>(std::max(f.tilesX, f.tilesZ)) + 40);
    }
    for (const SceneryItem& item : level.scenery) {
        cover(item.position, 30);
    }
    for (const ZoneLayout& zone : level.zones) {
        cover(zone.centre, 30);
    }
    o.groundSize = 2 * reach;
    return o;
}

// Call it on a built scene, since it edits the objective panels already there. With no level
// changer or no lines in the file it does nothing, and the panel keeps the text it had.
void ShowOwnObjective(const LevelScene& built, const LevelDefinition& level) {
    Level_Changer* changer = built.farm.levelChanger.Get();
    if (!changer || level.mission.lines.empty()) {
        return;
    }
    changer->sceneObjective = level.mission.lines.front();
    // The panel's mission row would write the table's line back over it every frame.
    for (const Ref<SceneObject>& panel : changer->panels) {
        if (auto* row = panel ? panel->GetComponent<MissionDescription>() : nullptr) {
            row->ObjectiveTextFields = nullptr;
        }
    }
}

LevelScene BuildLevelScene(Scene& scene, const LevelDefinition& level, int levelIndex,
                           const FarmSounds& sounds) {
    // The builder lives only for this expression, and Build returns a copy of its result, so
    // nothing refers back to the builder.
    return LevelBuilder(scene, level, levelIndex, sounds).Build();
}

// Needs nothing from the farm or the level: it makes its own camera and canvas, so it works
// whatever went wrong with the file.
void BuildLevelErrorScene(Scene& scene, const std::string& error, const std::string& backScene) {
    // Nothing holds the game here, whatever the level before left the clock at (a panel up).
    Time::timeScale = 1;
    scene.CreateObject("ErrorCamera").AddComponent<Camera>().backgroundColor = {0.16f, 0.2f, 0.18f,
                                                                                1};
    SceneObject& canvasObject = scene.CreateObject("ErrorCanvas");
    RectTransform::Ensure(canvasObject);
    auto& canvas = canvasObject.AddComponent<Canvas>();
    canvas.referenceResolution = {1280, 720};
    canvas.matchWidthOrHeight = 0.5f;

    auto element = [&](std::string name, SceneObject& parent, Vec2 position,
                       Vec2 size) -> SceneObject& {
        SceneObject& o = scene.CreateObject(std::move(name), &parent.transform());
        RectTransform& r = RectTransform::Ensure(o);
        r.anchoredPosition = position;
        r.sizeDelta = size;
        return o;
    };
    // Makes text that does not take pointer hits. The "BACK" label covers its whole button, and
    // would otherwise catch the press meant for it.
    auto label = [&](SceneObject& parent, std::string name, std::string text, float size,
                     Vec2 position, Vec2 box) {
        auto& t = element(std::move(name), parent, position, box).AddComponent<Text>();
        t.text = std::move(text);
        t.fontSize = size;
        t.raycastTarget = false;
        return &t;
    };
    SceneObject& panel = element("ErrorPanel", canvasObject, {0, 0}, {1000, 420});
    panel.AddComponent<Image>().color = {0.08f, 0.1f, 0.12f, 0.92f};
    label(panel, "ErrorTitle", "THIS LEVEL CANNOT BE PLAYED", 34, {0, 150}, {940, 60});
    label(panel, "ErrorText", error, 22, {0, 20}, {940, 180});
    SceneObject& back = element("Back", panel, {0, -150}, {300, 64});
    back.AddComponent<Image>().color = {0.93f, 0.62f, 0.12f, 1};
    // backScene is captured by value because the button is pressed long after this function, and
    // the string its parameter refers to, are gone.
    back.AddComponent<Button>().onClick.AddListener(
        [backScene] { Engine::Current().scenes().LoadScene(backScene); });
    label(back, "BackLabel", "BACK", 26, {0, 0}, {300, 64});
}

}  // namespace furrow::content
