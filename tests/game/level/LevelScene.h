/*
 * Builds a complete gameplay scene in code and gives tests short ways to reach into it. A test
 * derives from the fixture, changes options or preferences if it needs to, and calls Load(), which
 * runs Build() through the scene manager and then steps one frame. The other helpers go through
 * the current Level_Manager or the recording audio device, so those that use the manager need a
 * loaded scene. Build() runs again on each load of either scene name and reads options afresh,
 * while the builds and lastBuilt fields record that it ran and for which name.
 */
#pragma once
// A small gameplay scene for the level manager: three vehicles, a follow-camera rig, ten
// environments, the two canvases, both banners, an audio manager with the named sounds,
// the damage-number template and two direction arrows. Registered as "Gameplay" and
// "Gameplay_city" so scene changes can be watched.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/FollowCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSystem.h"
#include "game/audio/AudioManager.h"
#include "game/hud/DirectionalArrow.h"
#include "game/hud/Hitpoint_Text.h"
#include "game/hud/ImageFader.h"
#include "game/hud/ObjectiveBanner.h"
// Level_Changer.h only declares AudioListener and Slider; adding one needs them whole.
#include "game/level/Level_Changer.h"
#include "game/level/Level_Manager.h"
#include "tests/TestSupport.h"

namespace furrow::test {

class LevelScene : public ::testing::Test {
protected:
    static constexpr int kVehicles = 3;

    // What a test may change in the next build of the scene.
    struct Options {
        // When off, the manager's hitpoint_Canvas is left unassigned.
        bool withHitpointTemplate = true;
        bool firstVehicleInactive = false;
        // Gives each environment a sun and its own sky colour; otherwise light_setting keeps its
        // defaults.
        bool withLights = false;
        bool withLevelChanger = false;
    };

    LevelScene() {
        auto device = std::make_unique<RecordingAudioDevice>();
        // Borrowed pointer, taken before the device is moved into the audio system that will own
        // it.
        recorder = device.get();
        engine.AddSystem(std::make_unique<InputSystem>());
        engine.AddSystem(std::make_unique<VehicleSystem>());
        engine.AddSystem(std::make_unique<AudioSystem>(std::move(device)));
        // Both names share one builder, so the two scenes have the same contents and lastBuilt is
        // what tells them apart.
        for (const char* name : {"Gameplay", "Gameplay_city"}) {
            engine.scenes().Register(name, [this](Scene& s) { Build(s); });
        }
    }
    // The time scale is static and would carry a paused or slowed game into the next test.
    ~LevelScene() override { Time::timeScale = 1; }

    // Loads "Gameplay" now and runs its first frame (starts).
    Level_Manager& Load() {
        EXPECT_TRUE(engine.scenes().LoadSceneNow("Gameplay"));
        engine.Step(kFrame);
        return Manager();
    }

    // Looked up on each call and not cached, so the helpers built on it do not hold on to a
    // manager from a scene that has been replaced.
    Level_Manager& Manager() {
        Level_Manager* m = Level_Manager::instance();
        EXPECT_NE(m, nullptr);
        return *m;
    }

    void Run(float seconds) {
        // Rounded to the nearest frame, because a quotient such as 119.99 would lose a frame if it
        // were cut down to 119.
        engine.RunFrames(static_cast<int>(std::lround(seconds / kFrame)), kFrame);
    }

    // Names come in the order the device holds its records, with repeats kept, so a test can check
    // both sequence and count.
    std::vector<std::string> SoundsPlayed() const {
        std::vector<std::string> names;
        for (const VoiceRecord& v : recorder->voices()) {
            names.push_back(v.clipName);
        }
        return names;
    }
    int CountPlayed(const std::string& clip) const {
        return static_cast<int>(recorder->VoicesOf(clip).size());
    }

    // Takes 0 to kVehicles - 1. The index is not checked, and the component is there because
    // Build() adds one to each vehicle.
    VehicleController& Controller(int i) {
        return *Manager().playerVehicles[static_cast<size_t>(i)]->GetComponent<VehicleController>();
    }
    // Searches upwards because the FollowCamera sits on the rig, the parent of playerCamera.
    FollowCamera& Follow() { return *Manager().playerCamera->GetComponentInParent<FollowCamera>(); }
    // 0 is the HUD canvas and 1 the damage canvas, in the order Build() lists them.
    SceneObject& Ui(int i) { return *Manager().playerUI[static_cast<size_t>(i)]; }

    Options options;
    int builds = 0;
    std::string lastBuilt;

    // Comes before engine so that it is destroyed after it; store is a reference into it and needs
    // it constructed first.
    test::ScopedMemoryPrefs prefs;
    MemoryPreferenceStore& store = prefs.store;
    Engine engine;
    RecordingAudioDevice* recorder = nullptr;

private:
    void Build(Scene& s) {
        ++builds;
        lastBuilt = s.name();

        SceneObject& audioObj = s.CreateObject("Audio");
        audioObj.AddComponent<AudioSource>();
        auto& audio = audioObj.AddComponent<AudioManager>();
        // Sound and clip share a name, so CountPlayed("Button") finds what was played as "Button".
        for (const char* name : {"Button", "Typing", "TaskComplete"}) {
            audio.gameSounds.push_back({name, AudioClip::Silence(name, 0.05f)});
        }

        SceneObject& managerObj = s.CreateObject("LevelManager");
        auto& m = managerObj.AddComponent<Level_Manager>();
        m.audio = &audio;

        for (int i = 0; i < kVehicles; ++i) {
            SceneObject& v = s.CreateObject("Vehicle" + std::to_string(i));
            // Spaced along x at 0, 10 and 20, so a position tells which vehicle it belongs to.
            v.transform().SetPosition({static_cast<float>(i) * 10, 0, 0});
            v.AddComponent<VehicleController>();
            m.playerVehicles.push_back(&v);
        }
        if (options.firstVehicleInactive) {
            m.playerVehicles[0]->SetActive(false);
        }

        // The follow camera sits on a parent of playerCamera; the lens is a child.
        SceneObject& rig = s.CreateObject("CameraRig");
        rig.AddComponent<FollowCamera>();
        SceneObject& cam = s.CreateObject("PlayerCamera", &rig.transform());
        SceneObject& lens = s.CreateObject("Lens", &cam.transform());
        lens.AddComponent<Camera>();
        m.playerCamera = &cam;

        for (int i = 0; i < Level_Manager::Total_Levels; ++i) {
            SceneObject& env = s.CreateObject("Env" + std::to_string(i));
            Level_Manager::Level_Objects level;
            level.EnvObject = &env;
            // Differs per level, so a test can tell whose time was used: index 4 gives 64 s.
            level.levelTime = 60.0f + static_cast<float>(i);
            if (options.withLights) {
                SceneObject& sun = s.CreateObject("Sun", &env.transform());
                level.light_setting.DirectionalLight = &sun.AddComponent<Light>();
                // Red alone varies with the level, for instance 0.3 at index 3, which identifies
                // the environment a sky colour came from.
                level.light_setting.SkyColor = {0.1f * static_cast<float>(i), 0.5f, 0.9f, 1};
            }
            m.env_Objects.push_back(level);
        }

        SceneObject& hud = s.CreateObject("HudCanvas");
        SceneObject& damageCanvas = s.CreateObject("DamageCanvas");
        m.playerUI = {&hud, &damageCanvas};

        SceneObject& objBanner = s.CreateObject("ObjBanner");
        auto& ob = objBanner.AddComponent<ObjectiveBanner>();
        ob.timeDelay = 4;
        ob.audio = &audio;
        SceneObject& objText = s.CreateObject("ObjText", &objBanner.transform());
        m.ObjBanner = {&objBanner, &objText.AddComponent<Text>()};
        // Switched off once its text child is in place; the child's own flag stays on, so showing
        // the banner shows the text with it.
        objBanner.SetActive(false);

        SceneObject& tutBanner = s.CreateObject("TutorialBanner");
        SceneObject& tutText = s.CreateObject("TutText", &tutBanner.transform());
        m.TutorialBanner = {&tutBanner, &tutText.AddComponent<Text>()};
        tutBanner.SetActive(false);

        if (options.withHitpointTemplate) {
            SceneObject& templates = s.CreateObject("Templates");
            SceneObject& number = s.CreateObject("Hitpoint", &templates.transform());
            auto& hp = number.AddComponent<Hitpoint_Text>();
            hp.hitpointText = &number.AddComponent<Text>();
            // Hides the template through its parent. The number object keeps its own active flag,
            // so it is inactive only because of where it sits.
            templates.SetActive(false);
            m.hitpoint_Canvas = &number;
        }

        if (options.withLevelChanger) {
            SceneObject& changerObj = s.CreateObject("LevelChanger");
            auto& changer = changerObj.AddComponent<Level_Changer>();
            for (int i = 0; i < 5; ++i) {
                SceneObject& panel = s.CreateObject("Panel" + std::to_string(i));
                panel.SetActive(false);
                changer.panels.push_back(&panel);
            }
        }

        SceneObject& fade = s.CreateObject("FadeImage");
        auto& fader = fade.AddComponent<ImageFader>();
        fader.img = &fade.AddComponent<Image>();
        // The image starts disabled while its object stays active, so the fader component on the
        // same object can still run.
        fader.img->SetEnabled(false);
        fader.anim = &fade.AddComponent<Animator>();
        auto fades = std::make_shared<AnimatorController>();
        AnimLayer& base = fades->AddLayer("Base");
        base.AddState("Clear");
        base.AddState("FadeIn");
        base.AddState("FadeOut");
        fader.anim->controller = fades;
        m.FadeImg = &fade;

        for (int i = 0; i < 2; ++i) {
            SceneObject& arrow = s.CreateObject("Arrow" + std::to_string(i));
            m.directionalArrow.push_back(&arrow.AddComponent<DirectionalArrow>());
            // Both arrows start hidden, so one that is active later was switched on after the
            // build.
            arrow.SetActive(false);
        }
    }
};

}  // namespace furrow::test
