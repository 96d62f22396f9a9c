/*
 * Builds the scene the menu tests run in and the helpers that drive it. The constructor installs
 * the engine systems, registers the scenes as builder functions and starts the ad manager, so it
 * is already running when Open loads the menu. Open then runs BuildMenu through the scene manager
 * and returns the menu found by Menu. After that a test alternates Press and Run, which both step
 * the engine, with queries on panels, ad calls, opened addresses and log lines. The destructor
 * puts process-wide settings back for the next test.
 */
#include "tests/game/frontend/MenuScene.h"

#include <cmath>

#include "engine/ads/AdSystem.h"
#include "engine/ads/FallbackAdInitializer.h"
#include "engine/ads/FallbackInterstitial.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/ads/AdManager.h"
#include "game/camera/CameraController.h"
#include "game/frontend/UI_Handler.h"
#include "game/level/Level_Manager.h"
#include "tests/TestSupport.h"

namespace furrow::test {

MenuScene::MenuScene() {
    // The engine owns the hook; this pointer stays only so that Press can hand it an action.
    hook = &engine.AddSystem(std::make_unique<PressHook>());
    engine.AddSystem(std::make_unique<InputSystem>());
    engine.AddSystem(std::make_unique<AdSystem>(ads, fallbackAds));
    AudioListener::volume = 1;
    // Addresses are recorded instead of opened, and returning true reports success. The lambda
    // holds this, so the destructor has to take it out again.
    Application::SetUrlOpener([this](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    dragOn = Sprite::Create("DragOn", nullptr);
    dragOff = Sprite::Create("DragOff", nullptr);
    tiltOn = Sprite::Create("TiltOn", nullptr);
    tiltOff = Sprite::Create("TiltOff", nullptr);

    engine.scenes().Register("Splash", [](Scene& s) { s.CreateObject("Splash"); });
    engine.scenes().Register("MainMenu 1", [this](Scene& s) { BuildMenu(s); });
    engine.scenes().Register("Gameplay", [this](Scene& s) {
        ++gameplayBuilds;
        s.CreateObject("Level");
    });

    SceneObject& adsObj = CreateObject("Ads");
    // The object stays off until every id is filled in, so that the manager does not start up with
    // blanks.
    adsObj.SetActive(false);
    adsObj.AddComponent<FallbackAdInitializer>();
    adsObj.AddComponent<FallbackInterstitial>();
    auto& manager = adsObj.AddComponent<AdManager>();
    manager.BannerAD_ID = "unit/banner";
    manager.Interstitial_ID = "unit/interstitial";
    manager.NativeAdsId = "unit/native";
    manager.Fallback_AD_ID = "game/fallback";
    adsObj.SetActive(true);
    engine.Step(kFrame);
}

MenuScene::~MenuScene() {
    Time::timeScale = 1;
    AudioListener::volume = 1;
    Application::SetUrlOpener({});
    Application::ResetQuit();
}

UI_Handler& MenuScene::Open() {
    EXPECT_TRUE(engine.scenes().LoadSceneNow("MainMenu 1"));
    engine.Step(kFrame);
    return Menu();
}

void MenuScene::Press(std::function<void()> action) {
    // The action runs inside the frame stepped on the next line, so lambdas may capture a test's
    // locals by reference.
    hook->pending = std::move(action);
    engine.Step(kFrame);
}

void MenuScene::Run(float seconds) {
    // Time is rounded to whole frames of 1/64 second: 0.1 s is 6.4 frames and runs 6.
    engine.RunFrames(static_cast<int>(std::lround(seconds / kFrame)), kFrame);
}

UI_Handler& MenuScene::Menu() {
    // Looked up at each call, because loading the scene again builds a new menu.
    UI_Handler* m = UI_Handler::instance();
    EXPECT_NE(m, nullptr);
    return *m;
}

SceneObject& MenuScene::Panel(int i) {
    return *Menu().UI[static_cast<size_t>(i)];
}

int MenuScene::ShownPanel() {
    int shown = -1;
    // Panel 4 is not searched, so it can neither be the answer nor spoil it. With 1 and 5 both on,
    // the loop stores 1, meets 5 and returns -1.
    for (int i : {0, 1, 2, 3, 5}) {
        if (Panel(i).activeSelf()) {
            if (shown != -1) {
                return -1;
            }
            shown = i;
        }
    }
    return shown;
}

const std::string& MenuScene::ActiveScene() {
    return engine.scenes().active().name();
}

int MenuScene::CallsStartingWith(std::string_view prefix) const {
    int n = 0;
    for (const std::string& call : ads->calls()) {
        n += call.starts_with(prefix) ? 1 : 0;
    }
    return n;
}

bool MenuScene::LoggedStartingWith(std::string_view prefix) const {
    for (const std::string& line : log.Lines()) {
        if (line.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

void MenuScene::BuildMenu(Scene& s) {
    SceneObject& root = s.CreateObject("Menu");
    // Like the ads object, the menu is switched on only at the end, when all its references are
    // wired.
    root.SetActive(false);
    auto& menu = root.AddComponent<UI_Handler>();
    for (int i = 0; i < 6; ++i) {
        SceneObject& panel = s.CreateObject("Panel" + std::to_string(i));
        panel.SetActive(i == 0);
        menu.UI.emplace_back(&panel);
    }
    for (int i = 0; i < 2; ++i) {
        menu.moneyText.emplace_back(
            &s.CreateObject("Coins" + std::to_string(i)).AddComponent<Text>());
    }
    for (int i = 0; i < 10; ++i) {
        menu.LevelImages.emplace_back(&s.CreateObject("Preview" + std::to_string(i)));
        menu.pressedImages.emplace_back(&s.CreateObject("Pressed" + std::to_string(i)));
    }
    SceneObject& camera = s.CreateObject("MenuCamera");
    auto& controller = camera.AddComponent<CameraController>();
    controller.mode = CameraController::Mode::MouseOrbit;
    controller.orbitSettings.distance = 10;
    camera.transform().SetPosition({0, 3, -8});
    menu.cameraTransform = &camera;
    for (int i = 0; i < 4; ++i) {
        SceneObject& stand = s.CreateObject("Stand" + std::to_string(i));
        stand.transform().SetPosition({100.0f * static_cast<float>(i), 0, 0});
        menu.shipsPositions.emplace_back(&stand);
    }
    menu.soldierCharacter = &s.CreateObject("Showcase");
    menu.Privicy_penal = &s.CreateObject("PrivacyPanel");
    menu.soldierWeapon = &s.CreateObject("WeaponShowcase");
    menu.soundOn = &s.CreateObject("SoundOn");
    menu.soundOff = &s.CreateObject("SoundOff");
    menu.soundSlider = &s.CreateObject("SoundSlider").AddComponent<Slider>();
    menu.Drag = &s.CreateObject("Drag").AddComponent<Image>();
    menu.Tilt = &s.CreateObject("Tilt").AddComponent<Image>();
    // The fixture keeps the same sprites, so a test can tell by comparing them which one a button
    // shows.
    menu.DragOn = dragOn;
    menu.DragOff = dragOff;
    menu.TiltOn = tiltOn;
    menu.TiltOff = tiltOff;
    menu.loadingCounter = &s.CreateObject("LoadingCounter").AddComponent<Text>();
    menu.loadingSlider.emplace_back(&s.CreateObject("LoadingBar").AddComponent<Slider>());
    auto hidden = [&s](const char* name) {
        SceneObject& o = s.CreateObject(name);
        o.SetActive(false);
        return &o;
    };
    // These two, like the privacy panel above, start out showing, so the tests prove that the menu
    // itself hides them.
    menu.exitDialog = &s.CreateObject("ExitDialog");
    menu.loadingImage = &s.CreateObject("LoadingScreen");
    menu.lockPanel = hidden("LockPanel");
    menu.characterLockPanel = hidden("CarLockPanel");
    menu.weaponlockPanel = hidden("WeaponLockPanel");
    menu.tiltUnavailable = hidden("NoTiltSensor");
    root.SetActive(true);
}

}  // namespace furrow::test
