#pragma once
// The farm's shared assets, made once per process and shared by every farm scene: the model
// meshes and the material they are painted with, the ground looks and plant templates of the
// seven crop stages per crop (Field_Properties), the HUD's icons, the slide and fade
// animations, and the placeholder sounds. The plant templates live in an inert template scene
// of their own that is never woken; fields clone them into the open scene.

#include <array>
#include <memory>

#include "content/art/Models.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Sprite.h"
#include "game/farming/CropStatus.h"
#include "game/farming/FarmType.h"
#include "game/farming/Field_Properties.h"

namespace furrow::content {

// The three vehicles in the order of Level_Manager::playerVehicles.
enum class FarmVehicleKind { Tractor, WheatHarvester, CornHarvester };
constexpr int kVehicleKinds = 3;

class FarmAssets {
public:
    // Built on first use; never destroyed, so the templates outlive every engine and scene.
    static const FarmAssets& Get();

    FarmAssets(const FarmAssets&) = delete;
    FarmAssets& operator=(const FarmAssets&) = delete;

    // Side length of a crop tile; the plant models cover one such tile.
    static constexpr float kTileSize = 2.0f;
    // Side of the farm ground mesh; scenes scale it to the size they need.
    static constexpr float kGroundSize = 160.0f;
    static constexpr float kGateWidth = 8.0f;

    // The ground look a crop stage gives a tile of this crop.
    static art::GroundStage StageLook(FarmType crop, CropStatus status);

    std::shared_ptr<const Field_Properties> FieldLooks(FarmType crop) const;
    const std::shared_ptr<Material>& GroundMaterial(art::GroundStage stage) const;

    // Every model is vertex-coloured and shares this material, so each mesh is one batch.
    std::shared_ptr<Material> painted;
    std::shared_ptr<Material> grass;
    std::shared_ptr<Material> road;

    std::shared_ptr<Mesh> tractor;
    std::array<std::shared_ptr<Mesh>, 6> implement;    // by art::Implement
    std::array<std::shared_ptr<Mesh>, 6> workingPart;  // by art::Implement
    std::array<std::shared_ptr<Mesh>, 2> harvester;    // wheat, corn
    std::array<std::shared_ptr<Mesh>, 2> header;       // wheat, corn
    std::shared_ptr<Mesh> tileGround;
    std::shared_ptr<Mesh> farmGround;
    std::shared_ptr<Mesh> roadStrip;
    std::shared_ptr<Mesh> barn;
    std::shared_ptr<Mesh> silo;
    std::shared_ptr<Mesh> fence;
    std::array<std::shared_ptr<Mesh>, 4> trees;
    std::array<std::shared_ptr<Mesh>, 3> houses;
    std::shared_ptr<Mesh> shop;
    std::shared_ptr<Mesh> market;
    std::shared_ptr<Mesh> crates;
    std::shared_ptr<Mesh> gatePosts;  // kGateWidth apart
    std::shared_ptr<Mesh> gateBar;
    // A unit square of yellow paint: where an objective zone asks the player to stop.
    std::shared_ptr<Mesh> zoneBay;
    std::shared_ptr<Mesh> zoneSign;
    // The signs of bays with a purpose: at the silo, at the market, at a field's entrance.
    std::shared_ptr<Mesh> siloSign;
    std::shared_ptr<Mesh> marketSign;
    std::shared_ptr<Mesh> fieldSign;
    std::shared_ptr<Mesh> arrow;
    std::shared_ptr<Mesh> marker;
    std::shared_ptr<Mesh> dust;

    std::array<SpritePtr, kVehicleKinds> vehicleIcons;
    SpritePtr mountIcon;
    SpritePtr startIcon;
    SpritePtr soundOnIcon;
    SpritePtr soundOffIcon;

    // Bool "Animate": true slides in, false slides out.
    AnimatorControllerPtr bannerSlide;
    AnimatorControllerPtr counterSlide;
    AnimatorControllerPtr borderSlide;
    // "Clear", "FadeIn", "FadeOut" and "FadeInOut.FadeIn" on one layer, as ImageFader asks.
    AnimatorControllerPtr fader;
    // Bool "ScaleInOut": a guidance marker hidden (scale 0), or pulsing to draw the eye.
    AnimatorControllerPtr guidePulse;
    // Bool "open": the gate's bar (child "Bar") swings up, or down again.
    AnimatorControllerPtr gateSwing;

    std::shared_ptr<AudioClip> buttonSound;
    std::shared_ptr<AudioClip> typingSound;
    std::shared_ptr<AudioClip> taskCompleteSound;
    // Coins paid for a step, and the level clock nearly out.
    std::shared_ptr<AudioClip> coinsSound;
    std::shared_ptr<AudioClip> timeRunningOutSound;
    std::shared_ptr<AudioClip> objectiveDoneSound;
    // Loops: an engine hum, and one work sound for every machine.
    std::shared_ptr<AudioClip> engineHumSound;
    std::shared_ptr<AudioClip> workSound;

    // Where a banner and a counter rest when shown and when hidden (anchored x).
    // How dark the level's end fade gets under the result panel.
    static constexpr float kEndFadeAlpha = 0.25f;
    static constexpr float kBannerShownX = 20;
    static constexpr float kBannerHiddenX = -640;
    // Counters stand left of the vehicle button's column, under the clock.
    static constexpr float kCounterShownX = -200;
    static constexpr float kCounterHiddenX = 260;
    static constexpr float kBorderHeight = 90;

private:
    FarmAssets();

    void MakeMeshes();
    void MakeFieldLooks();
    void MakeIcons();
    void MakeAnimations();

    Scene _templates{"FarmTemplates"};
    std::array<std::shared_ptr<Material>, 9> _ground;  // by art::GroundStage
    std::shared_ptr<const Field_Properties> _wheat;
    std::shared_ptr<const Field_Properties> _corn;
};

}  // namespace furrow::content
