/*
 * Builds the world in which the level flow tests run and gives them short ways to drive and
 * inspect it. The constructor sets up the engine's systems, the scene builders and an ad manager
 * that outlives level changes. Each load of "Gameplay" then runs BuildGameplay, which wires a new
 * set of level objects from the current options, so a test sets its options and saved values
 * before calling Load. Confirm starts the level, Press and Run move time on, and the lookups go
 * through the live singletons, so they follow a restart to the new scene.
 */
#include "tests/game/level_flow/LevelFlowScene.h"

#include <cmath>

#include "engine/ads/AdSystem.h"
#include "engine/ads/FallbackAdInitializer.h"
#include "engine/ads/FallbackInterstitial.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Light.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/FollowCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSystem.h"
#include "game/ads/AdManager.h"
#include "game/audio/AudioManager.h"
#include "game/hud/ImageFader.h"
#include "game/level/Level_Changer.h"
#include "game/level/Level_Manager.h"
#include "tests/TestSupport.h"

namespace furrow::test {

LevelFlowScene::LevelFlowScene() {
    auto device = std::make_unique<RecordingAudioDevice>();
    // The raw pointer is taken before the device is moved into the audio system, which owns it
    // from then on.
    recorder = device.get();
    hook = &engine.AddSystem(std::make_unique<FrameBeginHook>());
    engine.AddSystem(std::make_unique<InputSystem>());
    engine.AddSystem(std::make_unique<VehicleSystem>());
    engine.AddSystem(std::make_unique<AudioSystem>(std::move(device)));
    engine.AddSystem(std::make_unique<AdSystem>(ads, fallbackAds));
    AudioListener::volume = 1;

    // The builder captures this and runs again on every load, so an option changed between two
    // loads shapes the second one.
    engine.scenes().Register("Gameplay", [this](Scene& s) { BuildGameplay(s); });
    engine.scenes().Register("MainMenu 1", [](Scene& s) { s.CreateObject("Menu"); });

    // Made before any level, as the splash scene does, and kept for the run.
    // Built inactive, as a scene builder would, so its settings are in before it is created.
    SceneObject& adsObj = CreateObject("Ads");
    adsObj.SetActive(false);
    adsObj.AddComponent<FallbackAdInitializer>();
    adsObj.AddComponent<FallbackInterstitial>();
    auto& manager = adsObj.AddComponent<AdManager>();
    manager.BannerAD_ID = "unit/banner";
    manager.Interstitial_ID = "unit/interstitial";
    manager.Fallback_AD_ID = "game/fallback";
    adsObj.SetActive(true);
    engine.Step(kFrame);
}

LevelFlowScene::~LevelFlowScene() {
    // These are statics that outlive the fixture. A test often ends with the game held at time
    // scale 0, which would otherwise carry over into the next test.
    Time::timeScale = 1;
    AudioListener::volume = 1;
    Application::SetUrlOpener({});
}

Level_Changer& LevelFlowScene::Load() {
    EXPECT_TRUE(engine.scenes().LoadSceneNow("Gameplay"));
    engine.Step(kFrame);
    return Changer();
}

void LevelFlowScene::Press(std::function<void()> action) {
    // The hook swaps the action out as the frame begins, so it runs once, inside this step, and is
    // finished when Press returns. References captured by the action need only last that long.
    hook->pending = std::move(action);
    engine.Step(kFrame);
}

void LevelFlowScene::Confirm() {
    Press([this] { Changer().OK_run(&Panel(3)); });
}

void LevelFlowScene::Run(float seconds) {
    // Rounds to the nearest whole frame: 1.5 s is 96 frames, while 0.6 s gives 38.4 and so runs
    // 38, slightly short of the time asked for.
    engine.RunFrames(static_cast<int>(std::lround(seconds / kFrame)), kFrame);
}

void LevelFlowScene::FillAdverts() {
    ads->loads = FakeAdService::Answer::Succeed;
    // The new answer covers later requests; one already waiting has to be completed by hand. Last
    // may give null, and then there is nothing to complete.
    if (std::shared_ptr<Ad> pending = ads->Last(AdFormat::Interstitial)) {
        ads->CompleteLoad(*pending);
    }
    engine.Step(kFrame);
}

Level_Changer& LevelFlowScene::Changer() {
    // Looked up on every call, since a restart or the next level replaces the object. A reference
    // kept from before a load must not be used after it.
    Level_Changer* c = Level_Changer::instance();
    EXPECT_NE(c, nullptr);
    return *c;
}

Level_Manager& LevelFlowScene::Manager() {
    Level_Manager* m = Level_Manager::instance();
    EXPECT_NE(m, nullptr);
    return *m;
}

SceneObject& LevelFlowScene::Panel(int i) {
    // The builder makes panels 0 to 4. The tests find the failure on 1, the completion on 2 and
    // the objective on 3.
    return *Changer().panels[static_cast<size_t>(i)];
}
SceneObject& LevelFlowScene::Scenario(int i) {
    return *Changer().LevelFailedScenerios[static_cast<size_t>(i)];
}
Text& LevelFlowScene::TimeText() {
    return *Changer().timeText;
}
Text& LevelFlowScene::ScoreText() {
    return *Changer().scoreText;
}
Text& LevelFlowScene::CoinsText() {
    return *Changer().coinsText;
}
Slider& LevelFlowScene::Bar(int i) {
    // The index must be below the loadingBars option in force when the scene was built.
    return *Changer().loadingSlider[static_cast<size_t>(i)];
}

AudioSource* LevelFlowScene::Music() {
    // BuildGameplay sets the clip but not BGMusic, so each link is checked and a missing one gives
    // null.
    AudioManager* audio = Manager().audio.Get();
    SceneObject* music = audio ? audio->BGMusic.Get() : nullptr;
    return music ? music->GetComponent<AudioSource>() : nullptr;
}

bool LevelFlowScene::FadeShown() {
    ImageFader* fader = Manager().FadeImg->GetComponent<ImageFader>();
    return fader && fader->img && fader->img->enabled();
}

float LevelFlowScene::FadeAlpha() {
    ImageFader* fader = Manager().FadeImg->GetComponent<ImageFader>();
    // -1 lies outside the alpha range, so a missing fader or image cannot pass for a clear one.
    return fader && fader->img ? fader->img->color.w : -1.0f;
}

const std::string& LevelFlowScene::ActiveScene() {
    return engine.scenes().active().name();
}

void LevelFlowScene::BuildGameplay(Scene& s) {
    // Counts builds, not levels: the first load makes it 1 and a restart 2.
    ++gameplayBuilds;

    SceneObject& audioObj = s.CreateObject("Audio");
    audioObj.AddComponent<AudioSource>();
    auto& audio = audioObj.AddComponent<AudioManager>();
    audio.backgroundMusic = AudioClip::Silence("music", 30);

    SceneObject& managerObj = s.CreateObject("LevelManager");
    auto& m = managerObj.AddComponent<Level_Manager>();
    m.audio = &audio;
    SceneObject& tractor = s.CreateObject("Tractor");
    tractor.AddComponent<VehicleController>();
    m.playerVehicles.push_back(&tractor);
    SceneObject& rig = s.CreateObject("CameraRig");
    rig.AddComponent<FollowCamera>();
    m.playerCamera = &s.CreateObject("PlayerCamera", &rig.transform());
    // One entry per level index, all with the same time limit; the default 125 shows as "02:05" on
    // the clock.
    for (int i = 0; i < Level_Manager::Total_Levels; ++i) {
        Level_Manager::Level_Objects level;
        level.EnvObject = &s.CreateObject("Env" + std::to_string(i));
        level.levelTime = options.levelTime;
        m.env_Objects.push_back(level);
    }
    SceneObject& fade = s.CreateObject("Fade");
    auto& fader = fade.AddComponent<ImageFader>();
    fader.img = &fade.AddComponent<Image>();
    fader.img->color = {0, 0, 0, 0};
    fader.img->SetEnabled(false);
    // Clear until asked; "FadeIn" darkens to full black in 0.6 s.
    auto fades = std::make_shared<AnimatorController>();
    AnimLayer& layer = fades->AddLayer("Base Layer");
    auto clip = [](const char* name, std::vector<Keyframe> keys) {
        // The clip lasts until its last key, so the list must not be empty, and the time is read
        // before the keys are moved away.
        auto c = AnimationClip::Make(name, keys.back().time);
        c->Track("", AnimProperty::ColorA, std::move(keys));
        return c;
    };
    layer.AddState("Clear", clip("Clear", {{0, 0}, {1, 0}}));
    // Uses the fixture's constants, so the tests measure the fade against the same time and alpha.
    layer.AddState("FadeIn", clip("FadeIn", {{0, 0}, {kFadeInSeconds, kFadeFullAlpha}}));
    auto& fadeAnim = fade.AddComponent<Animator>();
    fadeAnim.controller = fades;
    fader.anim = &fadeAnim;
    m.FadeImg = &fade;

    SceneObject& changerObj = s.CreateObject("LevelChanger");
    auto& c = changerObj.AddComponent<Level_Changer>();
    auto text = [&s](const char* name, const char* initial) {
        Text& t = s.CreateObject(name).AddComponent<Text>();
        t.text = initial;
        return &t;
    };
    // The placeholder is no time the clock would write, so a test can tell that the countdown has
    // not begun.
    c.timeText = text("Clock", "--:--");
    c.scoreText = text("Score", "");
    c.coinsText = text("Coins", "");
    c.pendingText = text("Pending", "");
    c.objectiveText = text("Objective", "");
    // With this list empty the objective panel stays down though the game is still held. When it
    // is filled, the panel shows the level's MissionDescription line, not this text.
    if (options.withObjectiveTexts) {
        c.objectiveTexts = {"scene line"};
    }
    c.Next = &s.CreateObject("NextButton");
    for (int i = 0; i < 5; ++i) {
        SceneObject& panel = s.CreateObject("Panel" + std::to_string(i));
        // Starts hidden, so a panel found active was opened by the level code.
        panel.SetActive(false);
        c.panels.push_back(&panel);
    }
    for (int i = 0; i < 3; ++i) {
        SceneObject& why = s.CreateObject("Scenario" + std::to_string(i));
        why.SetActive(false);
        c.LevelFailedScenerios.push_back(&why);
    }
    c.mask = &s.CreateObject("Mask");
    SceneObject& loading = s.CreateObject("Loading");
    for (int i = 0; i < options.loadingBars; ++i) {
        Slider& bar =
            s.CreateObject("Bar" + std::to_string(i), &loading.transform()).AddComponent<Slider>();
        // The first bar has to pass 98 to let the next level in. At 25 per second a single bar to
        // 100 takes about 3.9 s, and two bars twice that.
        bar.maxValue = options.barMax;
        c.loadingSlider.push_back(&bar);
    }
    // Hiding the parent hides the bars with it, so showing loadingImage brings them all up
    // together.
    loading.SetActive(false);
    c.loadingImage = &loading;
}

}  // namespace furrow::test
