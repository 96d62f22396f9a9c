/*
 * Builds two scenes: a menu that picks a level and a vehicle, and a checkpoint race round one of
 * ten oval roads. The scenes share no objects; the choice travels through the preference keys
 * "Levels" and "SelectedCar", which the menu's steppers write and the race side reads back. The
 * race builder creates the Level_Manager1 first and passes it through the later steps, which fill
 * its references to forest, HUD, levels, start poses and vehicles. The finish panel has to exist
 * before the gates that point to it, and the driven vehicle before the camera that follows it. The
 * small helpers at the top place UI elements and world objects for both scenes.
 */
#include "content/scenes/LegacyScenes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "content/art/FarmAssets.h"
#include "content/art/ShowMesh.h"
#include "content/scenes/FarmSceneBuilder.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/FollowCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/effects/BumpGlow.h"
#include "game/frontend/LegacyCheckpoint.h"
#include "game/frontend/Level_Manager1.h"
#include "game/frontend/MainMenu.h"

namespace furrow::content {

namespace {

constexpr Vec4 kPanel{0.08f, 0.1f, 0.12f, 0.88f};
constexpr Vec4 kOrange{0.93f, 0.62f, 0.12f, 1};
constexpr Vec4 kSky{0.55f, 0.72f, 0.86f, 1};
// Bounds the menu's stepper, the clamp on the stored choice and the table of models alike. A
// further vehicle needs its own row in that table, since a row left out would be zero-filled and
// carry a null name.
constexpr int kVehicleCount = 3;

// --- user interface

SceneObject& Element(Scene& s, std::string name, SceneObject& parent, Vec2 at, Vec2 size,
                     Vec2 anchor = {0.5f, 0.5f}) {
    SceneObject& o = s.CreateObject(std::move(name), &parent.transform());
    RectTransform& r = RectTransform::Ensure(o);
    // With both anchors on one point the element doesn't stretch with its parent, so sizeDelta is
    // its size and anchoredPosition an offset from that point.
    r.anchorMin = anchor;
    r.anchorMax = anchor;
    r.anchoredPosition = at;
    r.sizeDelta = size;
    return o;
}

Text& Label(Scene& s, SceneObject& parent, std::string name, std::string text, float size,
            Vec2 at = {}, Vec2 box = {600, 60}) {
    auto& t = Element(s, std::move(name), parent, at, box).AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.alignment = TextAnchor::MiddleCenter;
    // The label lies over its button, so it must not take the pointer, or clicks on the caption
    // would miss the button beneath.
    t.raycastTarget = false;
    return t;
}

SceneObject& ButtonWith(Scene& s, SceneObject& parent, const std::string& name, std::string caption,
                        Vec2 at, std::function<void()> action, Vec2 size = {280, 64}) {
    SceneObject& o = Element(s, name, parent, at, size);
    o.AddComponent<Image>().color = kOrange;
    o.AddComponent<Button>().onClick.AddListener(std::move(action));
    // The label's box is as large as the button, which centres the caption on it.
    Label(s, o, name + "Label", std::move(caption), 26, {}, size);
    return o;
}

SceneObject& Canvas1280(Scene& s, std::string name) {
    SceneObject& o = s.CreateObject(std::move(name));
    RectTransform::Ensure(o);
    auto& c = o.AddComponent<Canvas>();
    // Positions and sizes in both scenes are written in units of this 1280 by 720 layout. A match
    // of 0.5 weighs width and height equally when the screen has another shape.
    c.referenceResolution = {1280, 720};
    c.matchWidthOrHeight = 0.5f;
    return o;
}

SceneObject& Panel(Scene& s, SceneObject& canvas, std::string name, Vec2 size) {
    SceneObject& o = Element(s, std::move(name), canvas, {0, 0}, size);
    o.AddComponent<Image>().color = kPanel;
    return o;
}

void Load(std::string_view scene) {
    Engine::Current().scenes().LoadScene(scene);
}

// --- world

SceneObject& Place(Scene& s, std::string name, Vec3 at, float yaw, SceneObject* parent = nullptr) {
    SceneObject& o = s.CreateObject(std::move(name), parent ? &parent->transform() : nullptr);
    o.transform().SetPositionAndRotation(at, Quat::Euler(0, yaw, 0));
    return o;
}

void Sun(Scene& s) {
    SceneObject& sun = s.CreateObject("Sun");
    sun.transform().SetRotation(Quat::Euler(50, -35, 0));
    sun.AddComponent<Light>();
}

void Ground(Scene& s, float size) {
    const FarmAssets& assets = FarmAssets::Get();
    SceneObject& g = s.CreateObject("Ground");
    // Stretches the shared ground mesh from its own size to the size asked for, in x and z only;
    // the height stays as modelled.
    const float scale = size / FarmAssets::kGroundSize;
    g.transform().SetLocalScale({scale, 1, scale});
    Show(g, assets.farmGround, assets.grass);
}

// The oval of level n (1..10): a point and the heading of travel at parameter t in turns.
struct Track {
    float rx, rz;
    // The quarter turn taken off puts t = 0 at the south end: the angle is then -90 degrees and
    // the point (0, 0, -rz). At t = 0.25 the point is (rx, 0, 0), and t = 1 is the start again.
    Vec3 At(float t) const {
        const float a = (t - 0.25f) * 2 * kPi;
        return {rx * std::cos(a), 0, rz * std::sin(a)};
    }
    // Takes the derivative of At as the direction of travel and turns it into a yaw in degrees, 0
    // facing +z and 90 facing +x. At t = 0 the derivative is (rx, 0, 0), which gives 90: the race
    // sets off towards +x.
    float Heading(float t) const {
        const float a = (t - 0.25f) * 2 * kPi;
        const Vec3 d{-rx * std::sin(a), 0, rz * std::cos(a)};
        return std::atan2(d.x, d.z) * kRad2Deg;
    }
};

// Level 1 gets radii of 43 by 28 and level 10 of 70 by 46. These must stay between the two rings
// of trees in BuildForest: the inner one reaches out to 25 by 13.8 at most, and the outer one
// comes in no closer than 84 by 60.
Track TrackOf(int n) {
    return {40.0f + 3.0f * static_cast<float>(n), 26.0f + 2.0f * static_cast<float>(n)};
}

}  // namespace

// Fills the preferences before the steppers read them, and hands the MainMenu component the
// objects it works with. The buttons call that component's methods or, on the steppers, write the
// preferences directly.
void BuildLegacyMenuScene(Scene& s) {
    const FarmAssets& assets = FarmAssets::Get();
    // The race reads both; nothing else writes them.
    if (!Prefs::HasKey("Levels")) {
        Prefs::SetInt("Levels", 1);
    }
    if (!Prefs::HasKey("SelectedCar")) {
        Prefs::SetInt("SelectedCar", 0);
    }
    Sun(s);
    Ground(s, 80);
    SceneObject& cam = Place(s, "MenuCamera", {6, 3.2f, -8}, 0);
    cam.transform().LookAt({0, 1.2f, 0});
    cam.AddComponent<Camera>().backgroundColor = kSky;
    cam.AddComponent<AudioListener>();
    SceneObject& display = Place(s, "Display", {0, 0, 0}, 210);
    Show(display, assets.tractor, assets.painted);

    SceneObject& canvas = Canvas1280(s, "MenuCanvas");
    SceneObject& menuObject = s.CreateObject("MainMenu");
    menuObject.AddComponent<AudioSource>().playOnAwake = false;
    auto& menu = menuObject.AddComponent<MainMenu>();
    menu.buttonSound = assets.buttonSound;
    menu.playerobj1 = &display;
    // The button actions hold this Ref rather than the local reference, and do nothing when Get
    // returns null.
    Ref<MainMenu> m(&menu);
    // Wraps a MainMenu method as a button action. The inner lambda copies the Ref and the method
    // pointer because it outlives this function.
    auto call = [m](void (MainMenu::*op)()) {
        return [m, op] {
            if (MainMenu* target = m.Get()) {
                (target->*op)();
            }
        };
    };

    Label(s, canvas, "Title", "FURROW", 64, {-330, 250}, {560, 90});
    Label(s, canvas, "Subtitle", "CHECKPOINT RACE", 30, {-330, 190}, {560, 50});
    menu.play = &ButtonWith(s, canvas, "Play", "PLAY", {-330, 90}, call(&MainMenu::Play));
    ButtonWith(s, canvas, "Continue", "CONTINUE", {-330, 10}, call(&MainMenu::Continue));
    menu.feedback =
        &ButtonWith(s, canvas, "Feedback", "FEEDBACK", {-330, -70}, call(&MainMenu::FeedBack));
    menu.exitbt = &ButtonWith(s, canvas, "Exit", "EXIT", {-330, -150}, call(&MainMenu::Exit));

    // Steppers for what the race reads.
    auto stepper = [&](const char* key, const char* caption, int lo, int hi, float y, int shown) {
        Text& value = Label(s, canvas, std::string(key) + "Value", "", 28, {380, y}, {320, 50});
        // The callbacks run long after this call, so they copy what they use. For key and caption
        // only the pointers are copied, which is why callers must pass string literals.
        auto refresh = [key, caption, shown, v = Ref<Text>(&value)] {
            if (Text* t = v.Get()) {
                t->text = std::string(caption) + " " + std::to_string(Prefs::GetInt(key) + shown);
            }
        };
        refresh();
        auto step = [key, lo, hi, refresh](int by) {
            return [key, lo, hi, refresh, by] {
                // The value is read afresh on each press and held within lo and hi: pressing up on
                // vehicle 2 clamps 3 back to 2. A stored value outside the range is also pulled
                // back in by the first press.
                Prefs::SetInt(key, std::clamp(Prefs::GetInt(key) + by, lo, hi));
                refresh();
            };
        };
        ButtonWith(s, canvas, std::string(key) + "Down", "<", {200, y}, step(-1), {60, 50});
        ButtonWith(s, canvas, std::string(key) + "Up", ">", {560, y}, step(1), {60, 50});
    };
    stepper("Levels", "LEVEL", 1, Level_Manager1::kLevels, -240, 0);
    stepper("SelectedCar", "VEHICLE", 0, kVehicleCount - 1, -300, 1);

    SceneObject& dialog = Panel(s, canvas, "ExitDialog", {620, 300});
    Label(s, dialog, "Question", "QUIT THE GAME?", 34, {0, 70});
    ButtonWith(s, dialog, "Yes", "YES", {-150, -70}, call(&MainMenu::ButtonYes), {240, 64});
    ButtonWith(s, dialog, "No", "NO", {150, -70}, call(&MainMenu::ButtonNo), {240, 64});
    // The dialog starts hidden, and MainMenu receives it along with the two answers wired to its
    // ButtonYes and ButtonNo.
    dialog.SetActive(false);
    menu.dialogexit = &dialog;
}

namespace {

// The forest: every level drives through it; trees stop vehicles.
void BuildForest(Scene& s, Level_Manager1& chooser) {
    const FarmAssets& assets = FarmAssets::Get();
    SceneObject& forest = s.CreateObject("ForestEnvirnment");
    int tree = 0;
    // The running number gives each tree its name, its turn of 37 degrees more than the last, and
    // its mesh, which cycles through the available ones.
    auto plant = [&](Vec3 at) {
        SceneObject& t =
            Place(s, "Tree" + std::to_string(tree), at, 37.0f * static_cast<float>(tree), &forest);
        Show(t, assets.trees[static_cast<size_t>(tree) % assets.trees.size()], assets.painted);
        // The vehicles' bump glow is set up with a mask of this layer alone, so the two have to
        // agree.
        t.SetLayer(kObstacleLayer);
        // The box is 3 high and centred at 1.5, so it stands on the ground.
        t.AddComponent<BoxCollider>(Vec3{0, 1.5f, 0}, Vec3{0.6f, 3, 0.6f}, false);
        ++tree;
    };
    for (int i = 0; i < 64; ++i) {
        const float a = static_cast<float>(i) / 64 * 2 * kPi;
        // A sine of the index instead of a random number: the rings look uneven, by up to 6 units,
        // yet come out the same on every load.
        const float jitter = 6.0f * std::sin(static_cast<float>(i) * 2.3f);
        plant({(90 + jitter) * std::cos(a), 0, (66 + jitter) * std::sin(a)});
        if (i % 2 == 0) {
            plant({(22 + jitter * 0.5f) * std::cos(a), 0, (12 + jitter * 0.3f) * std::sin(a)});
        }
    }
    forest.SetActive(false);
    chooser.ForestEnvirnment = &forest;
}

// The race's HUD and panels: the timer and gates left, the hurry warning, and the fail and
// finish panels. Returns the finish panel.
SceneObject& BuildRaceHud(Scene& s, Level_Manager1& chooser, LegacyRace& out) {
    SceneObject& canvas = Canvas1280(s, "RaceCanvas");
    // Anchored to the middle of the top edge, so the negative y hangs the bar below it whatever
    // the screen's height.
    SceneObject& bar = Element(s, "TopBar", canvas, {0, -40}, {640, 64}, {0.5f, 1});
    bar.AddComponent<Image>().color = kPanel;
    chooser.Timertext = &Label(s, bar, "Timer", "0", 34, {-200, 0}, {200, 60});
    Label(s, bar, "CheckpointsCaption", "GATES", 26, {40, 0}, {160, 60});
    chooser.Rchk = &Label(s, bar, "Remaining", "0", 34, {160, 0}, {80, 60});
    Label(s, bar, "Slash", "/", 34, {210, 0}, {40, 60});
    chooser.Tchk = &Label(s, bar, "Total", "0", 34, {260, 0}, {80, 60});

    SceneObject& warning = Element(s, "Time_Counter", canvas, {0, 180}, {560, 70});
    warning.AddComponent<Image>().color = {0.75f, 0.12f, 0.1f, 0.9f};
    Label(s, warning, "WarningText", "HURRY! TEN SECONDS LEFT", 32, {}, {560, 70});
    warning.SetActive(false);
    chooser.Time_Counter = &warning;

    SceneObject& fail = Panel(s, canvas, "Level_Fail", {640, 320});
    Label(s, fail, "FailTitle", "TIME UP", 44, {0, 80});
    // Loads the race again without touching "Levels", so the same level is run once more.
    ButtonWith(s, fail, "Retry", "RETRY", {-150, -80}, [] { Load(kLegacyRaceScene); }, {240, 64});
    ButtonWith(s, fail, "FailMenu", "MENU", {150, -80}, [] { Load(kLegacyMenuScene); }, {240, 64});
    fail.SetActive(false);
    chooser.Level_Fail = &fail;

    SceneObject& finish = Panel(s, canvas, "Finish", {640, 320});
    Label(s, finish, "FinishTitle", "RACE COMPLETE", 44, {0, 80});
    ButtonWith(s, finish, "NextLevel", "NEXT LEVEL", {-150, -80},
               [] {
                   // The new level is stored before the load because the reloaded race takes its
                   // level from this key. On the last level the minimum keeps the value where it
                   // is, and the button replays that level.
                   Prefs::SetInt("Levels",
                                 std::min(Prefs::GetInt("Levels") + 1, Level_Manager1::kLevels));
                   Load(kLegacyRaceScene);
               },
               {240, 64});
    ButtonWith(s, finish, "FinishMenu", "MENU", {150, -80}, [] { Load(kLegacyMenuScene); },
               {240, 64});
    finish.SetActive(false);
    out.finishPanel = &finish;

    return finish;
}

// Level n's oval of road and its gates, the first of them shown. Returns the level's object.
SceneObject& BuildRaceTrack(Scene& s, int n, Level_Manager1& chooser, SceneObject& finish,
                            LegacyRace& out) {
    const FarmAssets& assets = FarmAssets::Get();
    const size_t i = static_cast<size_t>(n - 1);
    const Track track = TrackOf(n);
    SceneObject& level = s.CreateObject(std::string("L").append(std::to_string(n)));
    constexpr int kSegments = 56;
    for (int k = 0; k < kSegments; ++k) {
        const float t0 = static_cast<float>(k) / kSegments;
        const float t1 = static_cast<float>(k + 1) / kSegments;
        const Vec3 a = track.At(t0), b = track.At(t1);
        // The piece sits midway between its two end points, raised by 0.01 so that it doesn't
        // flicker against the ground. On an ellipse the tangent at the middle parameter runs
        // parallel to the chord, so this heading lines the piece up with both ends.
        SceneObject& road = Place(s, "Road" + std::to_string(k), (a + b) * 0.5f + Vec3{0, 0.01f, 0},
                                  track.Heading((t0 + t1) * 0.5f), &level);
        // The extra 0.6 makes neighbouring pieces overlap, which covers the gaps that would open
        // on the outside of the bend.
        road.transform().SetLocalScale({9, 1, Distance(a, b) + 0.6f});
        Show(road, assets.roadStrip, assets.road);
    }
    const int gates = Level_Manager1::kTable[i].checkpoints;
    // Built from the last gate to the first, so that the gate to come after each one already
    // exists when it is linked. With four gates, gate 1 stands a quarter of the way round and gate
    // 4 at t = 1, back at the start.
    for (int g = gates; g >= 1; --g) {
        const float t = static_cast<float>(g) / static_cast<float>(gates);
        SceneObject& gate =
            Place(s, "Checkpoint" + std::to_string(g), track.At(t), track.Heading(t), &level);
        Show(gate, assets.gatePosts, assets.painted);
        SceneObject& gateBar = Place(s, "Bar", {}, 0, &gate);
        gateBar.transform().SetLocalPosition({-FarmAssets::kGateWidth / 2, 3.2f, 0});
        Show(gateBar, assets.gateBar, assets.painted);
        gate.AddComponent<BoxCollider>(Vec3{0, 2, 0}, Vec3{FarmAssets::kGateWidth, 4, 2}, true);
        auto& check = gate.AddComponent<LegacyCheckpoint>();
        check.race = &chooser;
        check.finishPanel = &finish;
        // The front of the list is the gate built just before, which is the next one in driving
        // order. The last gate finds the list empty and its `next` is not assigned here.
        if (!out.checkpoints[i].empty()) {
            check.next = out.checkpoints[i].front();
        }
        // Inserting at the front undoes the backward loop: the list ends up in driving order, gate
        // 1 first.
        out.checkpoints[i].insert(out.checkpoints[i].begin(), Ref<SceneObject>(&gate));
        gate.SetActive(g == 1);
    }
    return level;
}

// The ten levels: a road round each oval, the gates along it, the start at its south end.
void BuildRaceLevels(Scene& s, Level_Manager1& chooser, SceneObject& finish, LegacyRace& out) {
    // Tables of pointers to the manager's numbered members let one loop fill them. Their order
    // must follow the level numbers, as entry n - 1 receives level n.
    std::array<Ref<SceneObject>*, Level_Manager1::kLevels> levels = {
        &chooser.L1, &chooser.L2, &chooser.L3, &chooser.L4, &chooser.L5,
        &chooser.L6, &chooser.L7, &chooser.L8, &chooser.L9, &chooser.L10};
    std::array<Ref<SceneObject>*, Level_Manager1::kLevels> poses = {
        &chooser.RL1, &chooser.RL2, &chooser.RL3, &chooser.RL4, &chooser.RL5,
        &chooser.RL6, &chooser.RL7, &chooser.RL8, &chooser.RL9, &chooser.RL10};
    for (int n = 1; n <= Level_Manager1::kLevels; ++n) {
        const size_t i = static_cast<size_t>(n - 1);
        const Track track = TrackOf(n);
        SceneObject& level = BuildRaceTrack(s, n, chooser, finish, out);
        // Every level is built but left inactive; the manager gets a reference to each.
        level.SetActive(false);
        *levels[i] = &level;
        // The start pose comes from the same oval as the road, so it lies on the road and faces
        // the direction of travel.
        SceneObject& pose =
            Place(s, std::string("RL").append(std::to_string(n)), track.At(0), track.Heading(0));
        *poses[i] = &pose;
    }
}

// The vehicles wait in the middle of the forest until one is put on the start.
void BuildRaceVehicles(Scene& s, Level_Manager1& chooser, LegacyRace& out) {
    const FarmAssets& assets = FarmAssets::Get();
    // Guards the index into the vehicles against a stored value out of range: 7 would become 2,
    // the last vehicle.
    const int selected = std::clamp(Prefs::GetInt("SelectedCar"), 0, kVehicleCount - 1);
    // The rows stand in the order of the "SelectedCar" values, so moving one changes which vehicle
    // a stored choice means.
    struct Model {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vec3 bodyCentre, bodySize;
        float maxSpeed;
    } models[kVehicleCount] = {
        {"Tractor", assets.tractor, {0, 1.5f, 0}, {2.2f, 1.8f, 3.8f}, 12},
        {"WheatHarvester", assets.harvester[0], {0, 2.2f, -0.4f}, {3.0f, 3.0f, 4.6f}, 9},
        {"CornHarvester", assets.harvester[1], {0, 2.2f, -0.4f}, {3.0f, 3.0f, 4.6f}, 9},
    };
    for (int v = 0; v < kVehicleCount; ++v) {
        const Model& model = models[v];
        SceneObject& o = Place(s, model.name, {-8.0f + 8.0f * static_cast<float>(v), 0, 0}, 0);
        o.SetTag("Player");
        auto& controller = o.AddComponent<VehicleController>();
        controller.maxSpeed = model.maxSpeed;
        controller.length = model.bodySize.z;
        // All three vehicles are built, but only the selected one accepts control.
        controller.canControl = v == selected;
        o.AddComponent<BoxCollider>(model.bodyCentre, model.bodySize, false).movesFromStart = true;
        AddBumpGlow(controller, Show(o, model.mesh, assets.painted), 1u << kObstacleLayer);
        // Both lists are filled in the same pass, so one index means the same vehicle in the
        // manager and in the returned race.
        chooser.Vichale.emplace_back(&o);
        out.vehicles.emplace_back(&controller);
    }
    out.driven = out.vehicles[static_cast<size_t>(selected)];
}

// Needs out.driven, so it has to run after BuildRaceVehicles.
void BuildRaceCamera(Scene& s, const LegacyRace& out) {
    SceneObject& cam = Place(s, "PlayerCamera", {0, 6, -20}, 0);
    cam.SetTag("MainCamera");
    auto& lens = cam.AddComponent<Camera>();
    lens.backgroundColor = kSky;
    // Far enough to see across the whole ground, whose diagonal at a side of 320 is about 453.
    lens.farClipPlane = 600;
    cam.AddComponent<AudioListener>();
    auto& follow = cam.AddComponent<FollowCamera>();
    follow.distance = 10;
    follow.height = 4.5f;
    follow.SetTarget(out.driven.Get());
}

}  // namespace

// Returns handles to what was built, namely the manager, the finish panel, the gates of each level
// and the vehicles, so a caller can reach them without searching the scene.
LegacyRace BuildLegacyRaceScene(Scene& s) {
    LegacyRace out;
    Sun(s);
    Ground(s, 320);

    SceneObject& managerObject = s.CreateObject("Level_Manager1");
    auto& chooser = managerObject.AddComponent<Level_Manager1>();
    chooser.time = 90;
    out.chooser = &chooser;

    BuildForest(s, chooser);
    // HUD and panels.
    SceneObject& finish = BuildRaceHud(s, chooser, out);
    BuildRaceLevels(s, chooser, finish, out);
    BuildRaceVehicles(s, chooser, out);
    BuildRaceCamera(s, out);
    return out;
}

}  // namespace furrow::content
