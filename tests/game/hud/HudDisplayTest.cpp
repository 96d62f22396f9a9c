// Vehicle and machine indicators, the damage flash, the letterbox bars, the HUD's opacity
// and finding the HUD again after a scene load.

#include "tests/game/hud/HudScene.h"

namespace furrow::test {
namespace {

using HudDisplay = HudScene;

// Compares the whole row of highlights rather than only the selected one, so an old highlight left
// on would fail the test too.
TEST_F(HudDisplay, VehicleSelectionShowsOneHighlightAndTheVehiclesIcon) {
    vHUDController& hud = Hud();
    Image& icon = *hud.changeVehicle->GetComponent<Image>();
    auto highlighted = [&] {
        std::vector<bool> on;
        for (const Ref<SceneObject>& h : hud.vehicleSelection) {
            on.push_back(h->activeSelf());
        }
        return on;
    };
    // The first frame selected vehicle 0.
    EXPECT_EQ(highlighted(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(icon.sprite, hud.vehicleSprites[0]);

    hud.VehicleSelection_Pressed(2);
    EXPECT_EQ(highlighted(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(icon.sprite, hud.vehicleSprites[2]);
}

// The two indicators are given opposite states, then both are reversed, so a call that switched
// the wrong one would be noticed.
TEST_F(HudDisplay, MachineIndicatorsFollowTheirFlags) {
    vHUDController& hud = Hud();
    hud.MachineReady(true);
    hud.MachineMounted(false);
    EXPECT_TRUE(hud.machineReady->activeSelf());
    EXPECT_FALSE(hud.machineMounted->activeSelf());
    hud.MachineReady(false);
    hud.MachineMounted(true);
    EXPECT_FALSE(hud.machineReady->activeSelf());
    EXPECT_TRUE(hud.machineMounted->activeSelf());
}

// The first ShowDamageSprite after a hit sets the colour and clears the flag; later calls fade it.
// The test makes these calls itself, one after each step, so each fade uses that frame's time.
TEST_F(HudDisplay, DamageFlashTurnsRedThenFadesByFlashSpeedTimesFrameTime) {
    vHUDController& hud = Hud();
    Image& image = *hud.damageImage;
    hud.EnableDamageSprite();
    EXPECT_TRUE(image.enabled());
    EXPECT_TRUE(hud.damaged);

    hud.ShowDamageSprite();
    EXPECT_FALSE(hud.damaged);
    EXPECT_EQ(image.color, (Vec4{1, 0, 0, 0.1f}));

    engine.Step(kFrame);
    hud.ShowDamageSprite();
    // One fade multiplies each channel by this factor, so red goes from 1 to keep and opacity from
    // 0.1 to 0.1 times keep.
    const float keep = 1 - hud.flashSpeed * Time::deltaTime;
    EXPECT_NEAR(image.color.x, keep, 1e-5f);
    EXPECT_NEAR(image.color.w, 0.1f * keep, 1e-6f);
    EXPECT_EQ(image.color.y, 0);

    for (int i = 0; i < 120; ++i) {
        engine.Step(kFrame);
        hud.ShowDamageSprite();
    }
    EXPECT_LT(image.color.x, 1e-3f);
    // The limit is a tenth of the one for red, because opacity started at 0.1 and shrinks by the
    // same factor.
    EXPECT_LT(image.color.w, 1e-4f);
}

TEST_F(HudDisplay, DamageFlashHoldsAtTimeScaleZeroAndClampsLongFrames) {
    vHUDController& hud = Hud();
    Image& image = *hud.damageImage;
    hud.EnableDamageSprite();
    hud.ShowDamageSprite();

    // With time stopped the frame time is 0, so the fade removes nothing and the colour can be
    // compared exactly.
    Time::timeScale = 0;
    engine.Step(kFrame);
    hud.ShowDamageSprite();
    EXPECT_EQ(image.color, (Vec4{1, 0, 0, 0.1f}));

    Time::timeScale = 1;
    hud.flashSpeed = 1000;  // a factor above 1 must not overshoot past clear
    engine.Step(kFrame);
    hud.ShowDamageSprite();
    // With the factor held at 1 a single call lands exactly on clear; without that limit the
    // channels would go negative.
    EXPECT_EQ(image.color, (Vec4{0, 0, 0, 0}));
}

// The flag has to be cleared even with nothing to draw on, or the hit would stay pending until an
// image was assigned.
TEST_F(HudDisplay, DamageFlashWithoutImageStillConsumesTheHit) {
    vHUDController& hud = Hud();
    hud.damageImage = nullptr;
    hud.EnableDamageSprite();
    hud.ShowDamageSprite();
    EXPECT_FALSE(hud.damaged);
}

TEST_F(HudDisplay, LetterboxBarsFollowCinematics) {
    vHUDController& hud = Hud();
    hud.StartCinematics();
    EXPECT_TRUE(hud.cinematicsBorder->GetBool("Animate"));
    hud.EndCinematics();
    EXPECT_FALSE(hud.cinematicsBorder->GetBool("Animate"));
}

// The message gets 1.1 seconds to appear before the HUD is hidden. Hiding then only sets the
// group's opacity to 0: the banner stays active, interactable and in use, so showing the HUD again
// brings back the same text.
TEST_F(HudDisplay, DisableAndEnableChangeOnlyTheOpacity) {
    vHUDController& hud = Hud();
    hud.SetMessage("Plough the field", 0);
    Run(1.1f);

    hud.Disable_Hud();
    EXPECT_EQ(hud.hudCanvasGroup->alpha, 0);
    EXPECT_EQ(CanvasGroup::EffectOn(Banner(0).msg->object()).alpha, 0);
    EXPECT_TRUE(CanvasGroup::EffectOn(Banner(0).msg->object()).interactable);
    EXPECT_TRUE(Banner(0).anim->object().activeInHierarchy());

    hud.Enable_Hud();
    EXPECT_EQ(CanvasGroup::EffectOn(Banner(0).msg->object()).alpha, 1);
    EXPECT_EQ(TextOf(Banner(0)), "Plough the field");
    EXPECT_TRUE(Banner(0).used);
}

TEST_F(HudDisplay, InstanceIsFoundAgainAfterASceneLoad) {
    // Held as a Ref rather than a plain pointer, so that it can still be asked whether the HUD is
    // alive after the load has destroyed it.
    Ref<vHUDController> first = vHUDController::instance();
    ASSERT_TRUE(first.IsAlive());
    engine.scenes().LoadScene("Gameplay");
    engine.Step(kFrame);
    EXPECT_FALSE(first.IsAlive());
    vHUDController* second = vHUDController::instance();
    ASSERT_NE(second, nullptr);
    // Checks that the HUD found belongs to the newly loaded scene.
    EXPECT_EQ(&second->object().scene(), &engine.scenes().active());
}

}  // namespace
}  // namespace furrow::test
