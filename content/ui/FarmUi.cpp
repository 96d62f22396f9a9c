#include "content/ui/FarmUi.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/art/FarmAssets.h"
#include "content/ui/MenuTheme.h"
#include "engine/anim/Animator.h"
#include "game/controls/SettingsPanel.h"
#include "game/controls/TiltSteering.h"
#include "game/controls/TouchButton.h"
#include "game/controls/TouchJoystick.h"
#include "game/controls/TouchPad.h"
#include "game/frontend/UI_Handler.h"
#include "game/hud/AdSlotClearance.h"
#include "game/hud/ControlHintText.h"
#include "game/hud/PauseMenu.h"
// Level_Changer.h only declares AudioListener; adding the component needs it whole.
#include "engine/audio/AudioListener.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScalePulse.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/hud/CaptionLine.h"
#include "game/hud/Hitpoint_Text.h"
#include "game/hud/ImageFader.h"
#include "game/hud/MobileControlsUI.h"
#include "game/hud/ObjectiveBanner.h"
#include "game/hud/vHUDController.h"
#include "game/level/Level_Changer.h"
#include "game/level/Level_Manager.h"
#include "game/level/MissionDescription.h"
#include "game/state/GameState.h"

namespace furrow::content::detail {

namespace {

// The HUD wears the menu's theme: its palette, rounded shapes and icons.
constexpr Vec4 kPanel = theme::kInk;
// The HUD's corners and columns, the top advert's slot and the tutorial banner between the
// stick and the buttons stay apart down to this area, in canvas units.
constexpr Vec2 kHudArea{1120, 560};
// Panels that hold the game are solid: nothing of the HUD or the farm reads through them.
constexpr Vec4 kOpaquePanel{theme::kInk.x, theme::kInk.y, theme::kInk.z, 1};
constexpr Vec4 kButton = theme::kWheat;
constexpr Vec4 kWhite{1, 1, 1, 1};
constexpr Vec4 kClear{0, 0, 0, 0};

using theme::Element;
using theme::Fill;
using theme::MakeCanvas;
using theme::Place;

// The HUD's layouts name the pivot before the offset and size.
Place At(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    return theme::At(anchor, position, size, pivot);
}

// Off the pointer unless asked: decoration must not swallow the touches meant for the controls
// below it.
Image& Paint(SceneObject& o, Vec4 colour, bool catchesPointer = false, SpritePtr sprite = {}) {
    auto& image = o.AddComponent<Image>();
    image.color = colour;
    image.raycastTarget = catchesPointer;
    image.sprite = std::move(sprite);
    return image;
}

// The theme's rounded corners on an image that already has its colour.
Image& Rounded(Image& image) {
    image.sprite = theme::RoundedBody();
    image.type = ImageType::Sliced;
    return image;
}

// HUD text is white by default; the menu theme's labels are cream.
Text& HudLabel(Scene& s, SceneObject& parent, std::string name, std::string text, float fontSize,
               TextAnchor alignment = TextAnchor::MiddleCenter, const Place& place = Fill()) {
    return theme::Label(s, parent, std::move(name), std::move(text), fontSize, alignment, place,
                        kWhite);
}

// Under the coin counter: what the level has paid on the way, banked only when it is
// completed.
void PendingCoins(Scene& s, SceneObject& bar, Level_Changer& changer) {
    Text& pending = HudLabel(s, bar, "PendingCoins", "", 22, TextAnchor::MiddleCenter,
                             At({1, 1}, {1, 1}, {-338, -74}, {130, 32}));
    pending.color = theme::kWheat;
    changer.pendingText = &pending;
}

SceneObject& PanelButton(Scene& s, SceneObject& panel, const std::string& name, std::string caption,
                         Vec2 position, std::function<void()> onClick) {
    SceneObject& o = Element(s, name, panel, At({0.5f, 0.5f}, {0.5f, 0.5f}, position, {300, 64}));
    Rounded(Paint(o, kButton, true));
    auto& button = o.AddComponent<Button>();
    button.onClick.AddListener(std::move(onClick));
    HudLabel(s, o, name + "Label", std::move(caption), 26).color = theme::kDarkText;
    theme::StyleStates(s, button);
    return o;
}

// An on-screen control that holds a virtual button while touched. Its icon, when it has one,
// is its first child (MobileControlsUI swaps the first child's sprite).
SceneObject& TouchControl(Scene& s, SceneObject& parent, const std::string& name, std::string input,
                          std::string caption, const Place& place, Vec4 colour,
                          SpritePtr icon = {}) {
    SceneObject& o = Element(s, name, parent, place);
    Rounded(Paint(o, {colour.x, colour.y, colour.z, 0.88f}, true));
    o.AddComponent<TouchButton>().buttonName = std::move(input);
    if (icon) {
        SceneObject& i =
            Element(s, name + "Icon", o, At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 14}, {64, 64}));
        Paint(i, kWhite, false, std::move(icon)).preserveAspect = true;
    }
    HudLabel(s, o, name + "Label", std::move(caption), 22, TextAnchor::LowerCenter)
        .object()
        .AddComponent<ControlHintText>();
    return o;
}

// A banner or counter slot: its root slides by the bool "Animate"; it starts hidden.
Message Slot(Scene& s, SceneObject& parent, const std::string& name, const Place& place,
             const AnimatorControllerPtr& slide) {
    SceneObject& root = Element(s, name, parent, place);
    Rounded(Paint(root, kPanel));
    auto& anim = root.AddComponent<Animator>();
    anim.controller = slide;
    SceneObject& icon = Element(s, name + "Icon", root, At({0, 0.5f}, {0, 0.5f}, {8, 0}, {44, 44}));
    Message m;
    m.img = &Paint(icon, kButton);
    m.msg = &HudLabel(s, root, name + "Text", "", 22, TextAnchor::MiddleLeft,
                      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {30, 0}, {-76, 0}});
    // Objective lines name controls ("press MOUNT"): the bound key goes beside them.
    m.msg->object().AddComponent<ControlHintText>();
    m.anim = &anim;
    return m;
}

}  // namespace

void BuildLevelManagerUi(Scene& s, Level_Manager& level, AudioManager& audio) {
    const FarmAssets& assets = FarmAssets::Get();
    SceneObject& game = MakeCanvas(s, "GameCanvas", 0);
    // A large UI scale stops growing the HUD where it would no longer fit.
    game.GetComponent<Canvas>()->minimumSize = kHudArea;
    SceneObject& banners = MakeCanvas(s, "BannerCanvas", 5);
    // The tutorial banner shows over the HUD, between the stick and the buttons: both
    // canvases keep one area, so they always scale alike.
    banners.GetComponent<Canvas>()->minimumSize = kHudArea;
    SceneObject& damage = MakeCanvas(s, "DamageCanvas", 6);
    SceneObject& fades = MakeCanvas(s, "FadeCanvas", 10);
    // The banner sequence hides playerUI[0] while it types, so the banners live elsewhere.
    level.playerUI = {&game, &damage};

    SceneObject& objective =
        Element(s, "ObjectiveBanner", banners, At({0.5f, 1}, {0.5f, 1}, {0, -24}, {760, 72}));
    Rounded(Paint(objective, kPanel));
    auto& clicker = objective.AddComponent<ObjectiveBanner>();
    clicker.timeDelay = 4;
    clicker.audio = &audio;
    level.ObjBanner = {&objective, &HudLabel(s, objective, "ObjectiveText", "", 26)};
    level.ObjBanner.msg->object().AddComponent<ControlHintText>();
    objective.SetActive(false);

    // The level shows the top advert banner; what would stand under it moves down instead.
    auto& clearance = game.AddComponent<AdSlotClearance>();
    clearance.reserved = {{AdSize::Banner(), AdPosition::Top}};
    clearance.AddGroup({{objective.GetComponent<RectTransform>()}});

    SceneObject& tutorial =
        Element(s, "TutorialBanner", banners, At({0.5f, 0}, {0.5f, 0}, {0, 200}, {560, 72}));
    Rounded(Paint(tutorial, kPanel));
    level.TutorialBanner = {&tutorial, &HudLabel(s, tutorial, "TutorialText", "", 24)};
    level.TutorialBanner.msg->object().AddComponent<ControlHintText>();
    tutorial.SetActive(false);

    SceneObject& fade = Element(s, "FadeImage", fades, Fill());
    Image& black = Paint(fade, kClear);
    black.SetEnabled(false);
    auto& fadeAnim = fade.AddComponent<Animator>();
    fadeAnim.controller = assets.fader;
    auto& fader = fade.AddComponent<ImageFader>();
    fader.anim = &fadeAnim;
    fader.img = &black;
    level.FadeImg = &fade;

    // The level manager clones this under playerUI[1] and clones that for each number.
    SceneObject& templates = s.CreateObject("UiTemplates");
    SceneObject& number = s.CreateObject("HitpointNumber", &templates.transform());
    RectTransform::Ensure(number).sizeDelta = {140, 48};
    auto& digits = number.AddComponent<Text>();
    digits.fontSize = 30;
    digits.color = {1, 0.3f, 0.2f, 1};
    digits.alignment = TextAnchor::MiddleCenter;
    digits.raycastTarget = false;
    number.AddComponent<Hitpoint_Text>().hitpointText = &digits;
    templates.SetActive(false);
    level.hitpoint_Canvas = &number;
}

namespace {

// The touch controls: stick, pad, MOUNT, START, BRAKE and CAMERA. Fills `touch` but for the vehicle
// button.
void BuildTouchControls(Scene& s, SceneObject& root, Level_Manager& level,
                        FarmTouchControls& touch) {
    SceneObject& controls = Element(s, "TouchControls", root, Fill());
    auto& mobile = controls.AddComponent<MobileControlsUI>();
    controls.AddComponent<TiltSteering>();
    SceneObject& pad =
        Element(s, "TouchPad", controls, {{0.3f, 0.3f}, {0.78f, 0.88f}, {0.5f, 0.5f}, {}, {0, 0}});
    // Invisible: a clear graphic draws nothing but still takes the touches that orbit the
    // camera.
    Paint(pad, {1, 1, 1, 0}, true);
    pad.AddComponent<TouchPad>();
    SceneObject& stick = Element(s, "Joystick", controls, At({0, 0}, {0, 0}, {40, 40}, {240, 240}));
    Paint(stick, {1, 1, 1, 0.18f}, true, theme::Disc());
    auto& joystick = stick.AddComponent<TouchJoystick>();
    SceneObject& knob = Element(s, "Knob", stick, At({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {96, 96}));
    Paint(knob, {1, 1, 1, 0.5f}, false, theme::Disc());
    joystick.knob = knob.GetComponent<RectTransform>();
    SceneObject& mount = TouchControl(s, controls, "MountButton", "Mount", "MOUNT",
                                      At({1, 0}, {1, 0}, {-40, 40}, {150, 150}), kButton,
                                      theme::Icon(theme::IconId::Hitch));
    SceneObject& start = TouchControl(s, controls, "StartButton", "Start", "START",
                                      At({1, 0}, {1, 0}, {-210, 40}, {150, 150}), theme::kLeaf,
                                      theme::Icon(theme::IconId::Start));
    SceneObject& brake = TouchControl(s, controls, "BrakeButton", "Brake", "BRAKE",
                                      At({1, 0}, {1, 0}, {-40, 210}, {150, 90}), theme::kBarn);
    // The camera's mode, so a finger alone reaches every view: along the bottom beside the
    // stick, clear of the machine indicators and of the tutorial line above.
    TouchControl(s, controls, "CameraButton", "CameraMode", "CAMERA",
                 At({0, 0}, {0, 0}, {300, 40}, {150, 80}), kButton);
    // Attention cues for the connect and start prompts; they pulse only when asked to.
    for (SceneObject* control : {&mount, &start}) {
        control->AddComponent<ScalePulse>().SetEnabled(false);
    }
    mobile.joystick = &stick;
    mobile.touchPad = &pad;
    mobile.attack1 = &mount;
    mobile.attack2 = &start;
    mobile.attacksIcons = {{"Mount", theme::Icon(theme::IconId::Hitch)},
                           {"Start", theme::Icon(theme::IconId::Start)}};
    level.playerMobileControls = &mobile;
    touch = {&mobile, &stick, &pad, &mount, &start, &brake, nullptr};
}

// The banner slots down the left and the counter slots under the coins.
void BuildHudSlots(Scene& s, SceneObject& root, Level_Manager& level, vHUDController& hud) {
    const FarmAssets& assets = FarmAssets::Get();
    for (int i = 0; i < 2; ++i) {
        const float y = -20.0f - 74.0f * static_cast<float>(i);
        hud.banners.push_back(Slot(s, root, "Banner" + std::to_string(i),
                                   At({0, 1}, {0, 1}, {FarmAssets::kBannerHiddenX, y}, {560, 64}),
                                   assets.bannerSlide));
    }
    for (int i = 0; i < 2; ++i) {
        const float y = -110.0f - 64.0f * static_cast<float>(i);
        hud.counter.push_back(Slot(s, root, "Counter" + std::to_string(i),
                                   At({1, 1}, {1, 1}, {FarmAssets::kCounterHiddenX, y}, {200, 56}),
                                   assets.counterSlide));
    }
    // The column of banner slots keeps clear of the top advert banner as one (the counters
    // go with the coins above them, with the level's bar).
    if (auto* clearance = level.playerUI[0]->GetComponent<AdSlotClearance>()) {
        std::vector<AdSlotClearance::Member> column;
        for (const Message& m : hud.banners) {
            column.push_back(
                {m.anim->GetComponent<RectTransform>(), true, FarmAssets::kBannerShownX});
        }
        clearance->AddGroup(std::move(column));
    }
}

// The black bars of a cut scene.
void BuildCinematicBorder(Scene& s, SceneObject& root, vHUDController& hud) {
    SceneObject& border = Element(s, "CinematicBorder", root, Fill());
    auto& borderAnim = border.AddComponent<Animator>();
    borderAnim.controller = FarmAssets::Get().borderSlide;
    Paint(Element(s, "Top", border, {{0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 0}}), {0, 0, 0, 1});
    Paint(Element(s, "Bottom", border, {{0, 0}, {1, 0}, {0.5f, 0}, {}, {0, 0}}), {0, 0, 0, 1});
    hud.cinematicsBorder = &borderAnim;
}

// The next-vehicle button with a mark per vehicle, the one driven lit.
SceneObject& BuildVehicleChange(Scene& s, SceneObject& root, vHUDController& hud) {
    // The button's own image is the icon of the vehicle driven (the HUD swaps it), so its
    // rounded body is a separate element drawn first.
    // Under pause and help, in the column of its own at the right edge: the counters stand
    // left of it and the brake below, so none of them meets it at any size.
    const Place changePlace = At({1, 1}, {1, 1}, {-24, -112}, {126, 96});
    Rounded(Paint(Element(s, "ChangeVehicleBody", root, changePlace), kPanel));
    SceneObject& change = Element(s, "ChangeVehicle", root, changePlace);
    Paint(change, theme::kCream, true, theme::Icon(theme::IconId::Tractor)).preserveAspect = true;
    change.AddComponent<TouchButton>().buttonName = "ChangeVehicle";
    // Small enough that "VEHICLE" and its key, on two lines, fit the gap under the pause and
    // help buttons.
    HudLabel(s, change, "ChangeVehicleLabel", "VEHICLE", 12, TextAnchor::LowerCenter,
             {{0, 1}, {1, 1}, {0.5f, 0}, {0, 2}, {0, 28}})
        .object()
        .AddComponent<ControlHintText>();
    hud.changeVehicle = &change;
    for (int i = 0; i < kVehicleKinds; ++i) {
        const float x = -24.0f - 38.0f * static_cast<float>(kVehicleKinds - 1 - i);
        SceneObject& mark = Element(s, "Selected" + std::to_string(i), root,
                                    At({1, 1}, {1, 1}, {x, -216}, {30, 10}));
        Rounded(Paint(mark, theme::kWheat));
        hud.vehicleSelection.emplace_back(&mark);
        constexpr theme::IconId kIcons[] = {theme::IconId::Tractor, theme::IconId::WheatHarvester,
                                            theme::IconId::CornHarvester};
        hud.vehicleSprites.push_back(theme::Icon(kIcons[static_cast<size_t>(i) % 3]));
    }

    return change;
}

// The HITCHED and WORKING indicators. Each tells itself apart by its word and its icon, and
// by lightness (a light amber, a deep green), so neither needs its hue to be read.
void BuildMachineIndicators(Scene& s, SceneObject& root, vHUDController& hud) {
    auto indicator = [&](const std::string& name, std::string caption, float y, Vec4 colour,
                         theme::IconId icon) {
        SceneObject& o = Element(s, name, root, At({1, 0}, {1, 0}, {-380, y}, {150, 48}));
        Rounded(Paint(o, colour));
        SceneObject& mark =
            Element(s, name + "Icon", o, At({0, 0.5f}, {0, 0.5f}, {6, 0}, {36, 36}));
        Paint(mark, kWhite, false, theme::Icon(icon)).preserveAspect = true;
        HudLabel(s, o, name + "Label", std::move(caption), 20, TextAnchor::MiddleCenter,
                 {{0, 0}, {1, 1}, {0.5f, 0.5f}, {20, 0}, {-40, 0}});
        o.SetActive(false);
        return &o;
    };
    hud.machineMounted =
        indicator("MachineMounted", "HITCHED", 60, {0.9f, 0.55f, 0.1f, 0.9f}, theme::IconId::Hitch);
    hud.machineReady = indicator("MachineReady", "WORKING", 120, {0.1f, 0.42f, 0.16f, 0.95f},
                                 theme::IconId::Start);
}

// Captions for the sounds that carry meaning, on the left over the stick, clear of the banners
// above and the machine's indicators to the right; the backing shows only while a caption is up.
void BuildCaptionLine(Scene& s, SceneObject& root) {
    SceneObject& o = Element(s, "Captions", root, At({0, 0}, {0, 0}, {40, 300}, {380, 110}));
    auto& line = o.AddComponent<CaptionLine>();
    SceneObject& backing = Element(s, "CaptionBacking", o, Fill());
    Rounded(Paint(backing, {kPanel.x, kPanel.y, kPanel.z, 0.85f}));
    line.text = &HudLabel(s, backing, "CaptionText", "", 24);
    line.backing = &backing;
    backing.SetActive(false);
}

}  // namespace

void BuildHud(Scene& s, Level_Manager& level, FarmScene& out) {
    SceneObject& root = Element(s, "HUD", *level.playerUI[0], Fill());
    auto& group = root.AddComponent<CanvasGroup>();
    auto& hud = root.AddComponent<vHUDController>();
    hud.hudCanvasGroup = &group;

    // The controls come first so that the read-outs drawn over them never take their touches.
    BuildTouchControls(s, root, level, out.touch);
    SceneObject& flash = Element(s, "DamageFlash", root, Fill());
    Image& flashImage = Paint(flash, kClear);
    flashImage.SetEnabled(false);
    hud.damageImage = &flashImage;

    BuildHudSlots(s, root, level, hud);
    BuildCinematicBorder(s, root, hud);
    SceneObject& change = BuildVehicleChange(s, root, hud);
    BuildMachineIndicators(s, root, hud);
    BuildCaptionLine(s, root);

    out.hud = &hud;
    out.touch.changeVehicle = &change;
}

namespace {

// What the level frame's parts share while they are built.
struct LevelFlowBuild {
    Scene& s;
    SceneObject& canvas;
    Level_Changer& changer;
    Ref<Level_Changer> lc;

    // A button's action on the level frame, while it lives.
    std::function<void()> Call(void (Level_Changer::*op)()) const {
        return [lc = lc, op] {
            if (Level_Changer* c = lc.Get()) {
                (c->*op)();
            }
        };
    }
    // The same for the actions that may show an advert on the way.
    std::function<void()> CallWithAd(void (Level_Changer::*op)(bool)) const {
        return [lc = lc, op] {
            if (Level_Changer* c = lc.Get()) {
                (c->*op)(true);
            }
        };
    }
    // A titled panel in the middle of the canvas, hidden until the frame shows it.
    SceneObject& Panel(const std::string& name, std::string title, const Place& place) const {
        SceneObject& p = Element(s, name, canvas, place);
        Rounded(Paint(p, kOpaquePanel, true));
        HudLabel(s, p, name + "Title", std::move(title), 34, TextAnchor::UpperCenter,
                 {{0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {0, 60}});
        p.SetActive(false);
        return p;
    }
};

// One panel at a time in the middle of the screen. Later panels draw over earlier ones:
// help and pause open over the objective panel, pause over help.
const Place kCentre = At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {560, 460});

// Clock, coins, pause and help over the HUD, kept clear of the advert banner's slot.
void BuildLevelBar(const LevelFlowBuild& b, Level_Manager& level, const FarmScene& out) {
    Scene& s = b.s;
    Level_Changer& changer = b.changer;
    SceneObject& bar = Element(s, "LevelBar", *level.playerUI[0], Fill());
    // From the right: pause, help, the clock, the coins. On a narrow window the coins, the
    // furthest in, step down below the advert banner's slot.
    changer.timeText = &HudLabel(s, bar, "Clock", "00:00", 30, TextAnchor::MiddleCenter,
                                 At({1, 1}, {1, 1}, {-200, -20}, {130, 56}));
    changer.scoreText = &HudLabel(s, bar, "Coins", "0000", 30, TextAnchor::MiddleCenter,
                                  At({1, 1}, {1, 1}, {-338, -20}, {130, 56}));
    PendingCoins(s, bar, changer);
    auto barButton = [&](const std::string& name, std::string caption, float x,
                         std::function<void()> onClick) {
        SceneObject& o = Element(s, name, bar, At({1, 1}, {1, 1}, {x, -20}, {80, 56}));
        Rounded(Paint(o, kButton, true));
        auto& button = o.AddComponent<Button>();
        button.onClick.AddListener(std::move(onClick));
        HudLabel(s, o, name + "Label", std::move(caption), 26).color = theme::kDarkText;
        theme::StyleStates(s, button);
    };
    barButton("PauseButton", "II", -24, b.Call(&Level_Changer::OnPauseClick));
    barButton("HelpButton", "?", -112, b.Call(&Level_Changer::OnHelpClick));
    if (auto* clearance = level.playerUI[0]->GetComponent<AdSlotClearance>()) {
        // The coins and the counters below them step down together.
        std::vector<AdSlotClearance::Member> coinColumn = {
            {changer.scoreText->GetComponent<RectTransform>()},
            {changer.pendingText->GetComponent<RectTransform>()}};
        if (vHUDController* hud = out.hud.Get()) {
            for (const Message& m : hud->counter) {
                coinColumn.push_back(
                    {m.anim->GetComponent<RectTransform>(), true, FarmAssets::kCounterShownX});
            }
        }
        for (Transform* item : bar.transform().children()) {
            if (&item->object() != &changer.scoreText->object() &&
                &item->object() != &changer.pendingText->object()) {
                clearance->AddGroup({{item->object().GetComponent<RectTransform>()}});
            }
        }
        clearance->AddGroup(std::move(coinColumn));
    }
}

SceneObject& BuildObjectivePanel(const LevelFlowBuild& b) {
    Scene& s = b.s;
    Level_Changer& changer = b.changer;
    const Ref<Level_Changer> lc = b.lc;
    SceneObject& objective = b.Panel("ObjectivePanel", "OBJECTIVE", kCentre);
    changer.objectiveText =
        &HudLabel(s, objective, "ObjectiveLine", "", 28, TextAnchor::MiddleCenter,
                  At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 70}, {500, 120}));
    Text& reward = HudLabel(s, objective, "Reward", "", 26, TextAnchor::MiddleCenter,
                            At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {300, 40}));
    auto& mission = objective.AddComponent<MissionDescription>();
    mission.ObjectiveTextFields = changer.objectiveText;
    mission.reward = &reward;
    const Ref<SceneObject> objectiveRef = &objective;
    PanelButton(s, objective, "Ok", "START", {0, -120}, [lc, objectiveRef] {
        if (Level_Changer* c = lc.Get()) {
            c->OK_run(objectiveRef.Get());
        }
    });
    // Only whether this list is empty matters; the line shown is the level's own.
    changer.objectiveTexts.assign(MissionDescription::Objective_Text.begin(),
                                  MissionDescription::Objective_Text.end());

    return objective;
}

SceneObject& BuildFailedPanel(const LevelFlowBuild& b) {
    Scene& s = b.s;
    SceneObject& failed = b.Panel("FailedPanel", "LEVEL FAILED", kCentre);
    // Entry 1 is the clock running out; entry 0 any other end without success.
    const char* reasons[] = {"The task was not finished", "Time is up!"};
    for (int i = 0; i < 2; ++i) {
        SceneObject& reason = Element(s, "FailReason" + std::to_string(i), failed,
                                      At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {500, 50}));
        HudLabel(s, reason, "FailReasonText", reasons[i], 28);
        reason.SetActive(false);
        b.changer.LevelFailedScenerios.emplace_back(&reason);
    }
    PanelButton(s, failed, "Restart", "RESTART", {0, -20},
                b.CallWithAd(&Level_Changer::OnRestartClick));
    PanelButton(s, failed, "MainMenu", "MAIN MENU", {0, -100},
                b.CallWithAd(&Level_Changer::OnMainMenuClick));

    return failed;
}

SceneObject& BuildCompletePanel(const LevelFlowBuild& b) {
    Scene& s = b.s;
    SceneObject& complete = b.Panel("CompletePanel", "LEVEL COMPLETE", kCentre);
    // Each figure with its name: what the level earned, its reward, and the new balance.
    auto figure = [&](const std::string& name, std::string caption, float y) {
        SceneObject& row =
            Element(s, name + "Row", complete, At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {400, 36}));
        HudLabel(s, row, name + "Caption", std::move(caption), 24, TextAnchor::MiddleLeft).color =
            theme::kDimText;
        return &HudLabel(s, row, name, "0000", 28, TextAnchor::MiddleRight);
    };
    b.changer.earnedText = figure("Earned", "EARNED", 128);
    b.changer.rewardText = figure("RewardWon", "REWARD", 90);
    b.changer.coinsText = figure("Balance", "BALANCE", 52);
    b.changer.Next = &PanelButton(s, complete, "Next", "NEXT LEVEL", {0, -20},
                                  b.Call(&Level_Changer::OnNextCLilck));
    PanelButton(s, complete, "Restart", "RESTART", {0, -96},
                b.CallWithAd(&Level_Changer::OnRestartClick));
    PanelButton(s, complete, "MainMenu", "MAIN MENU", {0, -172},
                b.CallWithAd(&Level_Changer::OnMainMenuClick));

    return complete;
}

SceneObject& BuildHelpPanel(const LevelFlowBuild& b) {
    Scene& s = b.s;
    SceneObject& help = b.Panel("HelpPanel", "HOW TO PLAY", kCentre);
    // Each control word gets its bound key or pad button beside it.
    HudLabel(s, help, "HelpText",
             "DRIVE to go and STEER to turn.\n"
             "BRAKE to stop.\n"
             "MOUNT beside a parked machine hitches it.\n"
             "START over a field works the crop.\n"
             "MOUNT again puts the machine down.\n"
             "VEHICLE changes vehicle.\n"
             "CAMERA turns the view.\n"
             "PAUSE holds the game.",
             20, TextAnchor::MiddleCenter, At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {520, 300}))
        .object()
        .AddComponent<ControlHintText>();
    PanelButton(s, help, "Close", "CLOSE", {0, -170}, b.Call(&Level_Changer::OnHelpClick));

    return help;
}

// Pause, with the sound toggle when the level has its audio.
SceneObject& BuildPausePanel(const LevelFlowBuild& b, Level_Manager& level) {
    Scene& s = b.s;
    SceneObject& pause = b.Panel("PausePanel", "PAUSED", kCentre);
    PanelButton(s, pause, "Resume", "RESUME", {0, 60}, b.Call(&Level_Changer::OnResumeClick));
    PanelButton(s, pause, "Restart", "RESTART", {0, -20},
                b.CallWithAd(&Level_Changer::OnRestartClick));
    PanelButton(s, pause, "MainMenu", "MAIN MENU", {0, -100},
                b.CallWithAd(&Level_Changer::OnMainMenuClick));
    if (AudioManager* audio = level.audio.Get()) {
        const Ref<AudioManager> sound = audio;
        SceneObject& toggle = PanelButton(s, pause, "Sound", "", {0, -180}, [sound] {
            if (AudioManager* a = sound.Get()) {
                a->ToggleSound();
            }
        });
        // The on/off icon is a child of the button, so its rounded body stays; the label
        // moves over to make room.
        SceneObject& icon =
            Element(s, "SoundIcon", toggle, At({0, 0.5f}, {0, 0.5f}, {16, 0}, {40, 40}));
        Paint(icon, theme::kDarkText).preserveAspect = true;
        Text* label = toggle.transform().Find("SoundLabel")->object().GetComponent<Text>();
        label->GetComponent<RectTransform>()->anchoredPosition = {24, 0};
        audio->soundButton = &icon;
        audio->soundOn = theme::Icon(theme::IconId::SoundOn);
        audio->soundOff = theme::Icon(theme::IconId::SoundOff);
        audio->soundText = label;
    }

    return pause;
}

void BuildLevelLoading(const LevelFlowBuild& b) {
    Scene& s = b.s;
    SceneObject& loading = Element(s, "LoadingScreen", b.canvas, Fill());
    Paint(loading, {0.05f, 0.06f, 0.05f, 1}, true);
    HudLabel(s, loading, "LoadingText", "LOADING...", 40);
    SceneObject& track =
        Element(s, "LoadingBar", loading, At({0.5f, 0}, {0.5f, 0}, {0, 80}, {800, 28}));
    Paint(track, {0.2f, 0.2f, 0.2f, 1});
    SceneObject& fill = Element(s, "Fill", track, {{0, 0}, {0, 1}, {0, 0.5f}, {}, {0, 0}});
    Paint(fill, kButton);
    auto& slider = track.AddComponent<Slider>();
    slider.minValue = 0;
    slider.maxValue = 100;
    slider.interactable = false;
    slider.fillRect = fill.GetComponent<RectTransform>();
    b.changer.loadingImage = &loading;
    b.changer.loadingSlider = {&slider};
    loading.SetActive(false);
}

}  // namespace

void BuildLevelFlow(Scene& s, Level_Manager& level, FarmScene& out) {
    SceneObject& canvas = MakeCanvas(s, "LevelCanvas", 20);
    // The panels with a margin, and the top advert's height above and below them (they stay
    // centred), which the advert keeps in pixels whatever the scale.
    auto& fit = *canvas.GetComponent<Canvas>();
    fit.minimumSize = {620, 480};
    fit.reservedPixels = {0, 2 * (static_cast<float>(AdSize::Banner().height) + 8)};
    SceneObject& frame = s.CreateObject("LevelFlow");
    auto& changer = frame.AddComponent<Level_Changer>();
    const LevelFlowBuild b{s, canvas, changer, &changer};

    // Clock, coins, pause and help sit over the HUD on the game canvas.
    BuildLevelBar(b, level, out);

    // Shown from the start: it dims the farm behind the objective panel.
    SceneObject& mask = Element(s, "Mask", canvas, Fill());
    Paint(mask, {0, 0, 0, 0.6f}, true);
    changer.mask = &mask;

    SceneObject& objective = BuildObjectivePanel(b);
    SceneObject& failed = BuildFailedPanel(b);
    SceneObject& complete = BuildCompletePanel(b);
    SceneObject& help = BuildHelpPanel(b);
    SceneObject& pause = BuildPausePanel(b, level);

    AddSettingsAndQuit(s, pause, BuildSettingsPanel(s));
    changer.panels = {&pause, &failed, &complete, &objective, &help};

    BuildLevelLoading(b);

    out.levelChanger = &changer;
}

namespace {

// The settings panel's controls each look like what they are: a choice that cycles is sky
// blue, an on/off switch green or grey by its state, a step button a small grey square, a
// value plain text in a dark well, a key a dark key cap, and an action the wheat button.
enum class ControlKind { Cycle, Switch, Step, Key, Action };

Vec4 ColourOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::Cycle:
            return theme::kSky;
        case ControlKind::Switch:
        case ControlKind::Step:
            return theme::kStone;
        case ControlKind::Key:
            return theme::kBark;
        case ControlKind::Action:
            break;
    }
    return kButton;
}

// Builds the settings panel's controls; the panel rewrites their labels.
struct SettingsControls {
    Scene& s;
    SceneObject& panel;
    Ref<SettingsPanel> sp;

    Ref<Text> operator()(const std::string& name, Vec2 at, float width,
                         const std::function<void(SettingsPanel&)>& onClick,
                         ControlKind kind = ControlKind::Action) const {
        SceneObject& b = PanelButton(s, panel, name, "", at, [sp = sp, onClick] {
            if (SettingsPanel* p = sp.Get()) {
                onClick(*p);
            }
        });
        b.GetComponent<RectTransform>()->sizeDelta = {width, 42};
        b.GetComponent<Image>()->color = ColourOf(kind);
        Text* label = b.transform().Find(name + "Label")->object().GetComponent<Text>();
        label->fontSize = 20;
        if (kind != ControlKind::Action) {
            label->color = theme::kCream;
        }
        return label;
    }
    // An on/off control whose colour follows `isOn`.
    Ref<Text> Switch(SettingsPanel& settings, const std::string& name, Vec2 at, float width,
                     const std::function<void(SettingsPanel&)>& onClick,
                     bool (*isOn)(const SettingsPanel&)) const {
        Ref<Text> label = (*this)(name, at, width, onClick, ControlKind::Switch);
        settings.switches.push_back(
            {panel.transform().Find(name)->object().GetComponent<Image>(), isOn});
        return label;
    }
    // A value the panel writes, in a well: not a control.
    Ref<Text> Value(const std::string& name, Vec2 at, float width) const {
        SceneObject& well =
            Element(s, name, panel, At({0.5f, 0.5f}, {0.5f, 0.5f}, at, {width, 42}));
        Rounded(Paint(well, {0.05f, 0.045f, 0.035f, 1}));
        return &HudLabel(s, well, name + "Label", "", 20, TextAnchor::MiddleCenter);
    }
    // A value with its - and + steps beside it.
    Ref<Text> Stepped(const std::string& name, Vec2 at,
                      const std::function<void(SettingsPanel&, float)>& step, float by) const {
        Ref<Text> value = Value(name, {at.x - 90, at.y}, 260);
        (*this)(
            name + "Down", {at.x + 85, at.y}, 80, [step, by](auto& p) { step(p, -by); },
            ControlKind::Step)
            .Get()
            ->text = "-";
        (*this)(
            name + "Up", {at.x + 175, at.y}, 80, [step, by](auto& p) { step(p, by); },
            ControlKind::Step)
            .Get()
            ->text = "+";
        return value;
    }
};

// The rows of the left column, one under the other; each group of rows is one function below
// and a row is added by asking for the next line.
struct SettingsRows {
    const SettingsControls& control;
    SettingsPanel& settings;
    float left;
    float y;

    float Next() {
        const float at = y;
        y -= 48;
        return at;
    }
};

// Sound on or off, and the master volume as a slider that drags.
void SoundRows(SettingsRows& rows) {
    const SettingsControls& control = rows.control;
    SettingsPanel& settings = rows.settings;
    const float y = rows.Next(), x = rows.left;
    settings.sound = control.Switch(
        settings, "Sound", {x - 150, y}, 140, [](auto& p) { p.ToggleSound(); },
        [](const SettingsPanel& p) { return p.soundOn(); });
    SceneObject& track = Element(control.s, "VolumeSlider", control.panel,
                                 At({0.5f, 0.5f}, {0.5f, 0.5f}, {x + 5, y}, {140, 14}));
    Rounded(Paint(track, theme::kBark, true));
    SceneObject& fill = Element(control.s, "Fill", track, {{0, 0}, {0, 1}, {0, 0.5f}, {}, {}});
    Rounded(Paint(fill, theme::kSky));
    SceneObject& area = Element(control.s, "HandleArea", track, Fill());
    SceneObject& handle =
        Element(control.s, "Handle", area, {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {}, {30, 30}});
    Paint(handle, theme::kCream, false, theme::Disc());
    auto& slider = track.AddComponent<Slider>();
    slider.fillRect = fill.GetComponent<RectTransform>();
    slider.handleRect = handle.GetComponent<RectTransform>();
    theme::StyleStates(control.s, slider);
    const Ref<SettingsPanel> sp = control.sp;
    slider.onValueChanged.AddListener([sp](float v) {
        if (SettingsPanel* p = sp.Get()) {
            p->SetVolume(v);
        }
    });
    settings.volumeSlider = &slider;
    settings.volume = control.Value("Volume", {x + 157, y}, 126);
    settings.volume.Get()->fontSize = 16;
}

// Drag or tilt, and how strongly the vehicles steer.
void SteeringRows(SettingsRows& rows) {
    const SettingsControls& control = rows.control;
    SettingsPanel& settings = rows.settings;
    const float y = rows.Next(), x = rows.left;
    HudLabel(control.s, control.panel, "SteeringChoiceLabel", "STEERING", 20,
             TextAnchor::MiddleLeft, At({0.5f, 0.5f}, {0.5f, 0.5f}, {x - 160, y}, {120, 42}))
        .color = theme::kDimText;
    control(
        "Drag", {x - 17, y}, 150, [](auto& p) { p.ChooseDrag(); }, ControlKind::Switch)
        .Get()
        ->text = "DRAG";
    control(
        "Tilt", {x + 140, y}, 150, [](auto& p) { p.ChooseTilt(); }, ControlKind::Switch)
        .Get()
        ->text = UI_Handler::tiltSensorAvailable ? "TILT" : "NO TILT";
    Transform& panel = control.panel.transform();
    settings.dragChoice = panel.Find("Drag")->object().GetComponent<Image>();
    settings.tiltChoice = panel.Find("Tilt")->object().GetComponent<Image>();
    settings.tiltButton = panel.Find("Tilt")->object().GetComponent<Button>();
    settings.steering = control.Stepped(
        "Steering", {x, rows.Next()}, [](auto& p, float by) { p.ChangeSteering(by); }, 0.25f);
}

// How the game is drawn: its size on screen, quality, window and frame cap.
void DisplayRows(SettingsRows& rows) {
    const SettingsControls& control = rows.control;
    SettingsPanel& settings = rows.settings;
    const float x = rows.left;
    settings.uiScale = control.Stepped(
        "UiScale", {x, rows.Next()}, [](auto& p, float by) { p.ChangeUiScale(by); }, 0.25f);
    settings.quality = control(
        "Quality", {x, rows.Next()}, 440, [](auto& p) { p.CycleQuality(); }, ControlKind::Cycle);
    settings.window = control.Switch(
        settings, "Window", {x, rows.Next()}, 440, [](auto& p) { p.ToggleFullscreen(); },
        [](const SettingsPanel& p) { return p.settings.fullscreen; });
    control(
        "WindowSize", {x, rows.Next()}, 440, [](auto& p) { p.CycleWindowSize(); },
        ControlKind::Cycle)
        .Get()
        ->text = "WINDOW SIZE";
    settings.frameCap = control(
        "FrameCap", {x, rows.Next()}, 440, [](auto& p) { p.CycleFrameCap(); }, ControlKind::Cycle);
}

// The camera's look directions, and the way back to the default controls.
void CameraRows(SettingsRows& rows) {
    const SettingsControls& control = rows.control;
    SettingsPanel& settings = rows.settings;
    const float y = rows.Next(), x = rows.left;
    settings.invertX = control.Switch(
        settings, "InvertX", {x - 112, y}, 215, [](auto& p) { p.ToggleInvertX(); },
        [](const SettingsPanel& p) { return p.settings.invertCameraX; });
    settings.invertY = control.Switch(
        settings, "InvertY", {x + 112, y}, 215, [](auto& p) { p.ToggleInvertY(); },
        [](const SettingsPanel& p) { return p.settings.invertCameraY; });
    control("ResetControls", {x, rows.Next()}, 440, [](auto& p) { p.ResetControls(); })
        .Get()
        ->text = "RESET CONTROLS";
}

// Captions, less motion, and brake and orbit held or latched, two to a row.
void AccessibilityRows(SettingsRows& rows) {
    const SettingsControls& control = rows.control;
    SettingsPanel& settings = rows.settings;
    const float x = rows.left;
    float y = rows.Next();
    settings.captions = control.Switch(
        settings, "Captions", {x - 112, y}, 215, [](auto& p) { p.ToggleCaptions(); },
        [](const SettingsPanel& p) { return p.settings.captions; });
    settings.reducedMotion = control.Switch(
        settings, "ReducedMotion", {x + 112, y}, 215, [](auto& p) { p.ToggleReducedMotion(); },
        [](const SettingsPanel& p) { return p.settings.reducedMotion; });
    y = rows.Next();
    settings.brakeMode = control.Switch(
        settings, "BrakeMode", {x - 112, y}, 215, [](auto& p) { p.ToggleBrakeMode(); },
        [](const SettingsPanel& p) { return p.settings.brakeToggles; });
    settings.orbitMode = control.Switch(
        settings, "OrbitMode", {x + 112, y}, 215, [](auto& p) { p.ToggleOrbitMode(); },
        [](const SettingsPanel& p) { return p.settings.orbitToggles; });
}

// The left column, top to bottom. A new group of rows is one more entry.
constexpr void (*kSettingsGroups[])(SettingsRows&) = {SoundRows, SteeringRows, DisplayRows,
                                                      CameraRows, AccessibilityRows};

// The left column's rows; the keys, and the pad buttons beside them, on the right.
constexpr float kSettingsLeft = -300, kSettingsRight = 160, kSettingsPad = 430;
constexpr float kSettingsTop = 232;

void BuildKeysColumn(const SettingsControls& control, SettingsPanel& settings) {
    const float right = kSettingsRight, pad = kSettingsPad;
    struct Action {
        const char* name;
        float direction;
        const char* caption;
    };
    constexpr Action kActions[] = {
        {"Vertical", 1, "FORWARD"},
        {"Vertical", -1, "BACK"},
        {"Horizontal", -1, "LEFT"},
        {"Horizontal", 1, "RIGHT"},
        {"Brake", 0, "BRAKE"},
        {"Mount", 0, "HITCH"},
        {"Start", 0, "START MACHINE"},
        {"ChangeVehicle", 0, "NEXT VEHICLE"},
        {"CameraMode", 0, "CAMERA MODE"},
        {"Pause", 0, "PAUSE"},
    };
    for (size_t i = 0; i < std::size(kActions); ++i) {
        const Action& a = kActions[i];
        const float y = 220 - 50 * static_cast<float>(i);
        Ref<Text> label = control(
            "Remap" + std::to_string(i), {right, y}, 320, [i](auto& p) { p.BeginRemap(i); },
            ControlKind::Key);
        Ref<Text> padLabel = control(
            "PadRemap" + std::to_string(i), {pad, y}, 200, [i](auto& p) { p.BeginPadRemap(i); },
            ControlKind::Key);
        settings.remaps.push_back({a.name, a.direction, a.caption, label, padLabel});
    }
}

}  // namespace

SceneObject& BuildSettingsPanel(Scene& s, std::function<void()> onBack) {
    SceneObject& canvas = MakeCanvas(s, "SettingsCanvas", 40);
    // A margin above the panel for the top advert banner, which stays drawn over everything;
    // the title stands at the left so the banner only ever meets the panel's empty top edge.
    canvas.GetComponent<Canvas>()->minimumSize = {1150, 760};
    // Whatever is open below (the pause panel, the menu, the HUD's banners) is dimmed and
    // cannot be touched through the panel.
    theme::Shade(s, "SettingsShade", canvas);
    SceneObject& panel =
        Element(s, "SettingsPanel", canvas, At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1120, 660}));
    Rounded(Paint(panel, kOpaquePanel, true));
    HudLabel(s, panel, "SettingsTitle", "SETTINGS", 34, TextAnchor::UpperLeft,
             {{0, 1}, {0, 1}, {0, 1}, {40, -16}, {200, 56}});
    auto& settings = panel.AddComponent<SettingsPanel>();
    const SettingsControls control{s, panel, &settings};
    SettingsRows rows{control, settings, kSettingsLeft, kSettingsTop};
    for (auto* group : kSettingsGroups) {
        group(rows);
    }
    BuildKeysColumn(control, settings);
    // Under the key list, over the way back (the left column reaches the panel's foot).
    settings.status = &HudLabel(s, panel, "SettingsStatus", "", 20, TextAnchor::MiddleCenter,
                                At({0.5f, 0.5f}, {0.5f, 0.5f}, {290, -248}, {400, 40}));
    const Ref<SceneObject> self = &canvas;
    SceneObject& back =
        PanelButton(s, panel, "Back", "BACK", {290, -292}, [self, onBack = std::move(onBack)] {
            if (onBack) {
                onBack();
            } else if (SceneObject* c = self.Get()) {
                c->SetActive(false);
            }
        });
    back.GetComponent<RectTransform>()->sizeDelta = {220, 52};
    canvas.SetActive(false);
    return canvas;
}

std::function<void()> AskToQuit(SceneObject& pausePanel) {
    const Ref<SceneObject> panel = &pausePanel;
    return [panel] {
        if (auto* question = panel ? panel->GetComponent<QuitConfirm>() : nullptr) {
            question->Ask();
        }
    };
}

QuitConfirm& AddQuitQuestion(Scene& s, SceneObject& pausePanel) {
    auto& question = pausePanel.AddComponent<QuitConfirm>();
    const Ref<QuitConfirm> q = &question;
    // Over the whole pause panel, so nothing under it can be pressed while it asks.
    SceneObject& dialog = Element(s, "QuitQuestion", pausePanel, Fill());
    Rounded(Paint(dialog, {0.06f, 0.05f, 0.04f, 0.97f}, true));
    HudLabel(s, dialog, "QuitQuestionTitle", "QUIT THE GAME?", 34, TextAnchor::MiddleCenter,
             At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 110}, {500, 60}));
    HudLabel(s, dialog, "QuitQuestionText", "Progress on this level is not kept.", 22,
             TextAnchor::MiddleCenter, At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 50}, {500, 40}))
        .color = theme::kDimText;
    SceneObject& stay = PanelButton(s, dialog, "Stay", "STAY", {0, -40}, [q] {
        if (QuitConfirm* c = q.Get()) {
            c->Stay();
        }
    });
    SceneObject& leave = PanelButton(s, dialog, "Leave", "QUIT", {0, -120}, [q] {
        if (QuitConfirm* c = q.Get()) {
            c->Leave();
        }
    });
    // The way out looks like a warning, not like the safe choice.
    leave.GetComponent<Image>()->color = theme::kBarn;
    leave.transform().Find("LeaveLabel")->object().GetComponent<Text>()->color = kWhite;
    question.dialog = &dialog;
    question.safeChoice = stay.GetComponent<Button>();
    dialog.SetActive(false);
    return question;
}

void AddSettingsAndQuit(Scene& s, SceneObject& pausePanel, SceneObject& settings) {
    const Ref<SceneObject> shown = &settings;
    // A small row between the title and the panel's first button.
    auto small = [&](const std::string& name, std::string caption, float x,
                     std::function<void()> click) {
        SceneObject& b =
            PanelButton(s, pausePanel, name, std::move(caption), {x, 128}, std::move(click));
        b.GetComponent<RectTransform>()->sizeDelta = {150, 42};
        b.transform().Find(name + "Label")->object().GetComponent<Text>()->fontSize = 20;
    };
    // A run kept for replays adds a third between them, which saves it.
    const bool replays = static_cast<bool>(gameState.saveReplay);
    const float side = replays ? 170.0f : 80.0f;
    small("Settings", "SETTINGS", -side, [shown] {
        if (SceneObject* p = shown.Get()) {
            p->SetActive(true);
        }
    });
    small("Quit", "QUIT", side, AskToQuit(pausePanel));
    if (replays) {
        small("SaveReplay", "SAVE REPLAY", 0, [] {
            if (gameState.saveReplay) {
                gameState.saveReplay();
            }
        });
    }
    // Last, so it draws over everything else on the panel.
    AddQuitQuestion(s, pausePanel);
}

PauseMenu& BuildPauseOverlay(Scene& s) {
    SceneObject& canvas = MakeCanvas(s, "PauseCanvas", 30);
    SceneObject& holder = s.CreateObject("PauseMenu");
    auto& menu = holder.AddComponent<PauseMenu>();
    const Ref<PauseMenu> pm = &menu;
    auto call = [pm](void (PauseMenu::*op)()) {
        return [pm, op] {
            if (PauseMenu* m = pm.Get()) {
                (m->*op)();
            }
        };
    };
    SceneObject& dim = Element(s, "PauseDim", canvas, Fill());
    Paint(dim, {0, 0, 0, 0.55f}, true);
    SceneObject& panel =
        Element(s, "PausePanel", dim, At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {520, 440}));
    Rounded(Paint(panel, kOpaquePanel, true));
    HudLabel(s, panel, "PausePanelTitle", "PAUSED", 34, TextAnchor::UpperCenter,
             {{0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {0, 60}});
    PanelButton(s, panel, "Resume", "RESUME", {0, 70}, call(&PauseMenu::Resume));
    PanelButton(s, panel, "Restart", "RESTART", {0, -6}, call(&PauseMenu::Restart));
    PanelButton(s, panel, "Settings", "SETTINGS", {0, -82}, call(&PauseMenu::OpenSettings));
    PanelButton(s, panel, "Quit", "QUIT", {0, -158}, AskToQuit(panel));
    AddQuitQuestion(s, panel);
    menu.panel = &canvas;
    menu.settingsPanel = &BuildSettingsPanel(s);
    canvas.SetActive(false);
    return menu;
}

}  // namespace furrow::content::detail
