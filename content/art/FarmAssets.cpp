/*
 * Builds the meshes, materials, icons, animations and sounds that farm scenes share, inside one
 * object created by the first call to Get(). The Make steps run in a fixed order, because the
 * plant templates take the `painted` material that MakeMeshes creates. The ground stage ties the
 * field looks together: StageLook picks it from crop and status, and its number indexes both the
 * stage names and the ground materials. Callers get pointers to the same objects, so a change to
 * one shows wherever it is used.
 */
#include "content/art/FarmAssets.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/art/MeshComposer.h"
#include "engine/anim/AnimationClip.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/keys/AnimatorParameters.h"

namespace furrow::content {

namespace {

using art::GroundStage;
using art::Implement;

// Follows the numbering of art::GroundStage, since Index() looks names up here and MakeFieldLooks
// casts positions back to stages. A new stage needs an entry here and a larger `_ground`, whose
// size drives that loop.
constexpr const char* kStageNames[] = {"Cleared",   "Ploughed", "Sown",    "Wet",  "Sprayed",
                                       "RipeWheat", "RipeCorn", "Stubble", "Grass"};

size_t Index(GroundStage stage) {
    return static_cast<size_t>(stage);
}

std::shared_ptr<Material> Painted(std::string name, Vec4 colour = {1, 1, 1, 1}) {
    auto m = std::make_shared<Material>("Standard", std::move(name));
    m->SetColor(colour);
    return m;
}

SpritePtr Icon(const std::string& name, Vec4 colour) {
    return Sprite::Create(name, Texture::Solid(name, colour, 16));
}

// A slide on one bool: "Hidden" holds the hidden values, "In" moves to the shown ones,
// "Out" back again. The clips carry whole positions, so a slot needs nothing but its
// animator and a rect that starts hidden.
struct SlideTrack {
    // Child of the animated object, by name; empty means the object that holds the animator.
    std::string path;
    AnimProperty property;
    float hidden;
    float shown;
};

// Builds three clips over the same tracks and links them by "Animate". For the banner, Hidden
// holds -640, In runs from -640 to 20 in 0.35 s, and Out runs from 20 back to -640.
AnimatorControllerPtr Slide(const std::string& name, const std::vector<SlideTrack>& tracks) {
    constexpr float kSlideSeconds = 0.35f;
    auto hidden = AnimationClip::Make(name + "Hidden", kSlideSeconds);
    auto in = AnimationClip::Make(name + "In", kSlideSeconds);
    auto out = AnimationClip::Make(name + "Out", kSlideSeconds);
    for (const SlideTrack& t : tracks) {
        hidden->Track(t.path, t.property, {{0, t.hidden}});
        in->Track(t.path, t.property, {{0, t.hidden}, {kSlideSeconds, t.shown}},
                  KeyInterpolation::Smooth);
        out->Track(t.path, t.property, {{0, t.shown}, {kSlideSeconds, t.hidden}},
                   KeyInterpolation::Smooth);
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->AddBool("Animate");
    AnimLayer& layer = controller->AddLayer("Base Layer");
    layer.AddState("Hidden", hidden);
    layer.AddState("In", in);
    layer.AddState("Out", out);
    const AnimCondition shown{"Animate", ConditionMode::If, 0};
    const AnimCondition gone{"Animate", ConditionMode::IfNot, 0};
    // Out has no way back to Hidden and needs none, as its last key equals the hidden value; a
    // true "Animate" leads from there to In again.
    layer.AddTransition("Hidden", AnimTransition::When("In", {shown}));
    layer.AddTransition("In", AnimTransition::When("Out", {gone}));
    layer.AddTransition("Out", AnimTransition::When("In", {shown}));
    return controller;
}

// A steady tone that loops without a seam: the frequency is rounded to whole cycles of the
// clip, so the end meets the start (a faded tone would dip at every repeat).
std::shared_ptr<AudioClip> LoopTone(std::string name, float frequency, float seconds,
                                    float amplitude) {
    constexpr int kRate = 22050;
    const int frames = static_cast<int>(seconds * kRate);
    // 90.4 Hz over 1 s rounds to 90 cycles and so sounds at 90 Hz. The lower bound keeps a very
    // low or short tone from rounding to zero cycles, which would be silence.
    const float cycles = std::max(1.0f, std::round(frequency * seconds));
    const float step = 6.28318530718f * cycles / static_cast<float>(frames);
    std::vector<float> samples(static_cast<size_t>(frames));
    // Stops one step short of the full turn: sample `frames` would equal sample 0, and storing it
    // would play that value twice at the seam.
    for (int i = 0; i < frames; ++i) {
        samples[static_cast<size_t>(i)] = amplitude * std::sin(step * static_cast<float>(i));
    }
    return std::make_shared<AudioClip>(std::move(name), kRate, 1, std::move(samples));
}

}  // namespace

// The local static is initialised once even when several threads arrive together. Nothing the
// constructor calls may call Get(), as re-entering that initialisation is undefined.
const FarmAssets& FarmAssets::Get() {
    // Deliberately never freed: the template scene must outlive every scene that clones it,
    // and a static destructor running after the render world's would touch a dead registry.
    static const FarmAssets* assets = new FarmAssets();
    return *assets;
}

FarmAssets::FarmAssets() {
    MakeMeshes();
    MakeFieldLooks();
    MakeIcons();
    MakeAnimations();
    buttonSound = AudioClip::Tone("Button", 880, 0.06f, 0.4f);
    typingSound = AudioClip::Tone("Typing", 1500, 0.025f, 0.2f);
    taskCompleteSound = AudioClip::Tone("TaskComplete", 660, 0.45f, 0.4f);
    coinsSound = AudioClip::Tone("Coins", 1320, 0.12f, 0.35f);
    timeRunningOutSound = AudioClip::Tone("TimeRunningOut", 440, 0.6f, 0.45f);
    objectiveDoneSound = AudioClip::Tone("ObjectiveDone", 990, 0.35f, 0.4f);
    engineHumSound = LoopTone("EngineHum", 90, 1.0f, 0.3f);
    workSound = LoopTone("Work", 180, 1.0f, 0.2f);
}

// Only the ripe stage depends on the crop: Riped gives RipeCorn for corn and RipeWheat for any
// other crop, while Cultivated gives Stubble for both.
art::GroundStage FarmAssets::StageLook(FarmType crop, CropStatus status) {
    switch (status) {
        case CropStatus::Plained:
            return GroundStage::Cleared;
        case CropStatus::Plowed:
            return GroundStage::Ploughed;
        case CropStatus::SowedSeeds:
            return GroundStage::Sown;
        case CropStatus::Waterd:
            return GroundStage::Wet;
        case CropStatus::Pesticide_Sprayed:
            return GroundStage::Sprayed;
        case CropStatus::Riped:
            return crop == FarmType::Corn ? GroundStage::RipeCorn : GroundStage::RipeWheat;
        case CropStatus::Cultivated:
            return GroundStage::Stubble;
    }
    // Reached only by a value outside the listed statuses, which then shows as cleared ground.
    return GroundStage::Cleared;
}

// Any crop other than corn gets the wheat looks, as in StageLook. The visuals in the record point
// at templates, not at objects of an open scene.
std::shared_ptr<const Field_Properties> FarmAssets::FieldLooks(FarmType crop) const {
    return crop == FarmType::Corn ? _corn : _wheat;
}

// Returns a reference into the array without a range check. The material stays changeable through
// it, and a change reaches every tile with this look; GroundLeftBy sets the mark radius that way.
const std::shared_ptr<Material>& FarmAssets::GroundMaterial(art::GroundStage stage) const {
    return _ground[Index(stage)];
}

void FarmAssets::MakeMeshes() {
    painted = Painted("Painted");
    tractor = art::TractorModel();
    // The enumerator's value is the slot, so a new implement has to join this list and fit the
    // six-element arrays; a kind left out would keep null meshes.
    for (Implement kind : {Implement::Clearer, Implement::Plough, Implement::Seeder,
                           Implement::Waterer, Implement::Sprayer, Implement::Trolley}) {
        implement[static_cast<size_t>(kind)] = art::ImplementModel(kind);
        workingPart[static_cast<size_t>(kind)] = art::ImplementWorkingPart(kind);
    }
    for (bool corn : {false, true}) {
        harvester[corn ? 1 : 0] = art::HarvesterModel(corn);
        header[corn ? 1 : 0] = art::HarvesterHeader(corn);
    }

    // Lifted a little off the farm ground so the two never fight over the same depth.
    art::MeshComposer tile;
    // The lift is baked into the vertices, so a tile object placed at height 0 has its surface at
    // 0.02.
    tile.Add(*Mesh::Plane({kTileSize, kTileSize}, 1), {0, 0.02f, 0});
    tileGround = tile.Build("TileGround");

    farmGround = Mesh::Plane({kGroundSize, kGroundSize}, 8);
    farmGround->name = "FarmGround";
    grass = std::make_shared<Material>("Standard", "Grass");
    grass->SetMainTexture(art::GroundTexture(GroundStage::Grass));
    // In the usual _ST layout x and y hold the tiling and z and w the offset, so the texture
    // repeats 40 times over the mesh's UV range both ways.
    grass->SetVector("_MainTex_ST", {40, 40, 0, 0});

    // A unit slab; each road scales it to its own length and width.
    roadStrip = Mesh::Box({1, 0.04f, 1}, {0.42f, 0.36f, 0.3f, 1});
    roadStrip->name = "Road";
    road = Painted("Road");

    barn = art::BarnModel();
    silo = art::SiloModel();
    fence = art::FenceModel(12);
    for (int i = 0; i < static_cast<int>(trees.size()); ++i) {
        trees[static_cast<size_t>(i)] = art::TreeModel(i);
    }
    for (int i = 0; i < static_cast<int>(houses.size()); ++i) {
        houses[static_cast<size_t>(i)] = art::HouseModel(i);
    }
    shop = art::ShopModel();
    market = art::MarketModel();
    crates = art::CratesModel();
    // Posts and bar take the same width, so they still match when kGateWidth changes.
    gatePosts = art::GatePostsModel(kGateWidth);
    gateBar = art::GateBarModel(kGateWidth);
    zoneBay = Mesh::Box({1, 0.04f, 1}, {0.98f, 0.82f, 0.15f, 1});
    zoneBay->name = "ZoneBay";
    zoneSign = art::ZoneSignModel();
    siloSign = art::ZoneSignModel(art::SignPicture::Silo);
    marketSign = art::ZoneSignModel(art::SignPicture::Market);
    fieldSign = art::ZoneSignModel(art::SignPicture::Field);
    arrow = art::ArrowModel();
    marker = art::MarkerModel();

    art::MeshComposer cloud;
    const Vec4 soil{0.55f, 0.42f, 0.28f, 1};
    const Vec4 light{0.7f, 0.6f, 0.45f, 1};
    // Six tilted cubes in a row, 0.4 apart from x = -1 to 1. Heights cycle through 0.3, 0.45 and
    // 0.6 while colour and depth alternate: cube 4 sits at x = 0.6, height 0.45, in the light
    // colour.
    for (int i = 0; i < 6; ++i) {
        const float x = -1.0f + 0.4f * static_cast<float>(i);
        const float h = 0.3f + 0.15f * static_cast<float>(i % 3);
        cloud.Box({0.35f, 0.35f, 0.35f}, {x, h, 0.1f * static_cast<float>(i % 2)},
                  i % 2 ? soil : light, Quat::Euler(0, 30.0f * static_cast<float>(i), 20));
    }
    dust = cloud.Build("WorkDust");
}

void FarmAssets::MakeFieldLooks() {
    // These materials have to exist before `looks` runs, because each record copies the pointer
    // held here at that moment and would keep a null one.
    for (size_t i = 0; i < _ground.size(); ++i) {
        const auto stage = static_cast<GroundStage>(i);
        auto m = std::make_shared<Material>("Standard", std::string("Ground") + kStageNames[i]);
        m->SetMainTexture(art::GroundTexture(stage));
        _ground[i] = m;
    }

    // Cleared and ploughed ground carry nothing; every other stage stands plants on the tile.
    SceneObject& bare = _templates.CreateObject("BareGround");
    // The records below keep the address of the returned object, so a template must stay in
    // `_templates` for as long as the looks are used.
    auto plants = [&](GroundStage stage) -> SceneObject& {
        SceneObject& o = _templates.CreateObject(std::string("Plants") + kStageNames[Index(stage)]);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = art::PlantModel(stage);
        r.SetSharedMaterial(painted);
        return o;
    };
    SceneObject& sown = plants(GroundStage::Sown);
    SceneObject& wet = plants(GroundStage::Wet);
    SceneObject& sprayed = plants(GroundStage::Sprayed);
    SceneObject& stubble = plants(GroundStage::Stubble);
    SceneObject& ripeWheat = plants(GroundStage::RipeWheat);
    SceneObject& ripeCorn = plants(GroundStage::RipeCorn);

    // Fills one record per crop. Both crops share the ground materials and plant templates except
    // at the ripe stage, whose plants are passed in and whose ground StageLook chooses.
    auto looks = [&](FarmType crop, SceneObject& ripe) {
        auto p = std::make_shared<Field_Properties>();
        auto record = [&](CropStatus status, SceneObject& visual) {
            return CropProperty{GroundMaterial(StageLook(crop, status)), &visual};
        };
        p->clearedLand = record(CropStatus::Plained, bare);
        p->plowedLand = record(CropStatus::Plowed, bare);
        p->seededLand = record(CropStatus::SowedSeeds, sown);
        p->wateredLand = record(CropStatus::Waterd, wet);
        p->sprayedLand = record(CropStatus::Pesticide_Sprayed, sprayed);
        p->ripedLand = record(CropStatus::Riped, ripe);
        p->cultivatedLand = record(CropStatus::Cultivated, stubble);
        return std::shared_ptr<const Field_Properties>(std::move(p));
    };
    _wheat = looks(FarmType::Wheat, ripeWheat);
    _corn = looks(FarmType::Corn, ripeCorn);
}

void FarmAssets::MakeIcons() {
    // In the order of FarmVehicleKind: tractor 0, wheat harvester 1, corn harvester 2.
    vehicleIcons = {Icon("TractorIcon", {0.8f, 0.14f, 0.11f, 1}),
                    Icon("WheatHarvesterIcon", {0.2f, 0.55f, 0.2f, 1}),
                    Icon("CornHarvesterIcon", {0.95f, 0.75f, 0.1f, 1})};
    mountIcon = Icon("MountIcon", {0.95f, 0.6f, 0.15f, 1});
    startIcon = Icon("StartIcon", {0.25f, 0.75f, 0.3f, 1});
    soundOnIcon = Icon("SoundOnIcon", {0.3f, 0.65f, 0.95f, 1});
    soundOffIcon = Icon("SoundOffIcon", {0.45f, 0.45f, 0.48f, 1});
}

void FarmAssets::MakeAnimations() {
    // The banner enters moving right, from -640 to 20; the counter enters moving left, from 260 to
    // -200.
    bannerSlide =
        Slide("Banner", {{"", AnimProperty::AnchoredPositionX, kBannerHiddenX, kBannerShownX}});
    counterSlide =
        Slide("Counter", {{"", AnimProperty::AnchoredPositionX, kCounterHiddenX, kCounterShownX}});
    // The bars are children found by the names Top and Bottom, each growing from no height to 90;
    // renaming a child would detach its track.
    borderSlide = Slide("Border", {{"Top", AnimProperty::SizeDeltaY, 0, kBorderHeight},
                                   {"Bottom", AnimProperty::SizeDeltaY, 0, kBorderHeight}});

    // The last key's time becomes the clip's length, so `keys` must not be empty, and it is read
    // before the vector is moved into the track.
    auto fade = [](std::string name, std::vector<Keyframe> keys) {
        auto clip = AnimationClip::Make(std::move(name), keys.back().time);
        clip->Track("", AnimProperty::ColorA, std::move(keys));
        return clip;
    };
    auto controller = std::make_shared<AnimatorController>();
    AnimLayer& layer = controller->AddLayer("Base Layer");
    // No parameters or transitions link these states, so a user of the controller has to start
    // each one by its name.
    layer.AddState("Clear", fade("Clear", {{0, 0}, {1, 0}}));
    // The level's end: it dims the farm behind the result (with the mask over it, about
    // 70 % dark), never to black.
    layer.AddState("FadeIn", fade("FadeIn", {{0, 0}, {0.6f, kEndFadeAlpha}}));
    // Held dark for a moment first, so the cross-fade into it reaches full black.
    layer.AddState("FadeOut", fade("FadeOut", {{0, 1}, {0.2f, 1}, {0.8f, 0}}));
    // Fully opaque from 0.45 s to 0.75 s, which leaves 0.3 s to change what lies behind unseen.
    layer.AddState("FadeInOut.FadeIn",
                   fade("FadeInOut", {{0, 0}, {0.45f, 1}, {0.75f, 1}, {1.2f, 0}}));
    fader = controller;

    // Two flags choose among three states: ScaleInOut false leads to Hidden; true leads to Pulse
    // while Calm is false and to Steady while it is true.
    auto pulse = std::make_shared<AnimatorController>();
    const std::string show(AnimatorParameters::ScaleInOut);
    const std::string calm(AnimatorParameters::Calm);
    pulse->AddBool(show);
    pulse->AddBool(calm);
    AnimLayer& pulseLayer = pulse->AddLayer("Base Layer");
    auto hidden = AnimationClip::Make("GuideHidden", 0.2f);
    auto beat = AnimationClip::Make("GuidePulse", 0.9f);
    auto still = AnimationClip::Make("GuideSteady", 0.2f);
    for (AnimProperty axis :
         {AnimProperty::LocalScaleX, AnimProperty::LocalScaleY, AnimProperty::LocalScaleZ}) {
        hidden->Track("", axis, {{0, 0}, {0.2f, 0}});
        // Starts and ends at 1, so the loop repeats without a jump; the peak of 1.35 falls at half
        // time.
        beat->Track("", axis, {{0, 1}, {0.45f, 1.35f}, {0.9f, 1}}, KeyInterpolation::Smooth);
        still->Track("", axis, {{0, 1}, {0.2f, 1}});
    }
    beat->loop = true;
    still->loop = true;
    pulseLayer.AddState("Hidden", hidden);
    pulseLayer.AddState("Pulse", beat);
    pulseLayer.AddState("Steady", still);
    const AnimCondition shown{show, ConditionMode::If, 0};
    const AnimCondition gone{show, ConditionMode::IfNot, 0};
    const AnimCondition calmOn{calm, ConditionMode::If, 0};
    const AnimCondition calmOff{calm, ConditionMode::IfNot, 0};
    pulseLayer.AddTransition("Hidden", AnimTransition::When("Pulse", {shown, calmOff}, 0.15f));
    pulseLayer.AddTransition("Hidden", AnimTransition::When("Steady", {shown, calmOn}, 0.15f));
    // Pulse and Steady each have their own way to Hidden, so hiding works whatever Calm says, and
    // a change of Calm swaps the two without passing through Hidden.
    pulseLayer.AddTransition("Pulse", AnimTransition::When("Hidden", {gone}, 0.15f));
    pulseLayer.AddTransition("Pulse", AnimTransition::When("Steady", {calmOn}, 0.15f));
    pulseLayer.AddTransition("Steady", AnimTransition::When("Hidden", {gone}, 0.15f));
    pulseLayer.AddTransition("Steady", AnimTransition::When("Pulse", {calmOff}, 0.15f));
    guidePulse = pulse;

    auto gate = std::make_shared<AnimatorController>();
    gate->AddBool(std::string(AnimatorParameters::open));
    AnimLayer& gateLayer = gate->AddLayer("Base Layer");
    auto shut = AnimationClip::Make("GateShut", 0.1f);
    // No clip lowers the bar: this one holds it at 0 degrees, while the next turns it from 0 to 80
    // in 1.2 s. Both find the bar by its child name.
    shut->Track("Bar", AnimProperty::LocalEulerZ, {{0, 0}});
    auto lift = AnimationClip::Make("GateOpen", 1.2f);
    lift->Track("Bar", AnimProperty::LocalEulerZ, {{0, 0}, {1.2f, 80}}, KeyInterpolation::Smooth);
    gateLayer.AddState("Closed", shut);
    gateLayer.AddState("Open", lift);
    gateLayer.AddTransition(
        "Closed", AnimTransition::When(
                      "Open", {{std::string(AnimatorParameters::open), ConditionMode::If, 0}}));
    gateLayer.AddTransition(
        "Open", AnimTransition::When(
                    "Closed", {{std::string(AnimatorParameters::open), ConditionMode::IfNot, 0}}));
    gateSwing = gate;
}

}  // namespace furrow::content
