/*
 * Puts a vHUDController and the objects it drives into a scene before each test body runs. The
 * constructor registers Build as the content of "Gameplay" and loads it, then runs one frame, so
 * tests see the HUD after its first update. Build creates the slots, images and indicators and
 * stores pointers to them in the controller. Tests reach that controller through its static
 * instance and move time on with Run.
 */
#pragma once
// A small HUD: two banner slots and two counter slots, each a root with an animator that
// has the bool "Animate", a text and an icon; the damage image, the vehicle highlights and
// icons, the machine indicators, the letterbox bars and the HUD's canvas group.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/hud/vHUDController.h"
#include "tests/TestSupport.h"

namespace furrow::test {

class HudScene : public ::testing::Test {
protected:
    static constexpr int kSlots = 2;
    static constexpr int kVehicles = 3;

    // The animator controller is stored before the load because Build runs inside LoadSceneNow and
    // gives it to the animators it creates.
    HudScene() {
        auto controller = std::make_shared<AnimatorController>();
        controller->AddLayer("Base").AddState("Idle");
        controller->AddBool("Animate");
        slideController = controller;
        engine.scenes().Register("Gameplay", [this](Scene& s) { Build(s); });
        EXPECT_TRUE(engine.scenes().LoadSceneNow("Gameplay"));
        engine.Step(kFrame);
    }

    // The instance is dereferenced unchecked, so this needs the scene to be loaded.
    vHUDController& Hud() { return *vHUDController::instance(); }
    Message& Banner(int i) { return Hud().banners[static_cast<size_t>(i)]; }
    Message& Counter(int i) { return Hud().counter[static_cast<size_t>(i)]; }
    static bool Animated(const Message& slot) { return slot.anim->GetBool("Animate"); }
    static const std::string& TextOf(const Message& slot) { return slot.msg->text; }

    // Rounding keeps a quotient that lands just under a whole number, such as 29.9999, from losing
    // a frame as a plain cast would.
    void Run(float seconds) {
        engine.RunFrames(static_cast<int>(std::lround(seconds / kFrame)), kFrame);
    }

    Engine engine;
    AnimatorControllerPtr slideController;

private:
    // The icon and text are children of the root, so switching the root off hides the whole slot.
    // The returned slot holds pointers to components that belong to the scene.
    Message MakeSlot(Scene& s, const std::string& name, Transform& parent, bool active) {
        SceneObject& root = s.CreateObject(name, &parent);
        auto& anim = root.AddComponent<Animator>();
        anim.controller = slideController;
        SceneObject& icon = s.CreateObject(name + "Icon", &root.transform());
        SceneObject& label = s.CreateObject(name + "Text", &root.transform());
        Message slot;
        slot.img = &icon.AddComponent<Image>();
        slot.msg = &label.AddComponent<Text>();
        slot.anim = &anim;
        root.SetActive(active);
        return slot;
    }

    void Build(Scene& s) {
        SceneObject& root = s.CreateObject("HUD");
        auto& hud = root.AddComponent<vHUDController>();
        hud.hudCanvasGroup = &root.AddComponent<CanvasGroup>();
        Transform& parent = root.transform();

        for (int i = 0; i < kSlots; ++i) {
            // Banner roots start active and counter roots inactive, so a counter has to be
            // switched on before it shows.
            hud.banners.push_back(MakeSlot(s, "Banner" + std::to_string(i), parent, true));
            hud.counter.push_back(MakeSlot(s, "Counter" + std::to_string(i), parent, false));
        }

        SceneObject& flash = s.CreateObject("DamageFlash", &parent);
        auto& flashImage = flash.AddComponent<Image>();
        flashImage.color = {0, 0, 0, 0};
        // The flash starts both disabled and fully transparent, so either change can be observed.
        flashImage.SetEnabled(false);
        hud.damageImage = &flashImage;

        SceneObject& bars = s.CreateObject("Letterbox", &parent);
        auto& barsAnim = bars.AddComponent<Animator>();
        barsAnim.controller = slideController;
        hud.cinematicsBorder = &barsAnim;

        SceneObject& change = s.CreateObject("ChangeVehicle", &parent);
        change.AddComponent<Image>();
        hud.changeVehicle = &change;
        for (int i = 0; i < kVehicles; ++i) {
            const std::string n = std::to_string(i);
            // Highlight and sprite are added in the same pass, so one index names the same vehicle
            // in both lists.
            hud.vehicleSelection.push_back(&s.CreateObject("Selected" + n, &parent));
            hud.vehicleSprites.push_back(Sprite::Create("vehicle" + n, nullptr));
        }
        hud.vehicleSelection[2]->SetActive(true);

        SceneObject& ready = s.CreateObject("MachineReady", &parent);
        SceneObject& mounted = s.CreateObject("MachineMounted", &parent);
        // Both indicators start hidden, so a test that finds one active knows it was switched on
        // later.
        ready.SetActive(false);
        mounted.SetActive(false);
        hud.machineReady = &ready;
        hud.machineMounted = &mounted;
    }
};

}  // namespace furrow::test
