#pragma once
// A small main-menu scene around UI_Handler: the six panels, coin labels, level previews
// and highlights, a camera with its controller and four showroom stands, the sound and
// steering controls, the loading screen and the lock panels. The ad manager lives across
// loads behind a FakeAdService. "Gameplay" is registered so the level start can be watched.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/FakeAdService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/ui/Sprite.h"
#include "tests/TestSupport.h"

namespace furrow {
class SceneObject;
class UI_Handler;
}  // namespace furrow

namespace furrow::test {

// Runs an action at the start of the next frame, where the UI delivers a button press.
class PressHook : public EngineSystem {
public:
    std::function<void()> pending;
    void OnFrameBegin() override {
        if (auto action = std::exchange(pending, nullptr)) {
            action();
        }
    }
};

class MenuScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 64.0f;

    MenuScene();
    ~MenuScene() override;

    // Loads "MainMenu 1" at once and runs its first frame.
    UI_Handler& Open();
    void Press(std::function<void()> action);
    void Run(float seconds);

    UI_Handler& Menu();
    SceneObject& Panel(int i);
    // The one of panels 0, 1, 2, 3, 5 that shows, or -1 when not exactly one does.
    int ShownPanel();
    const std::string& ActiveScene();
    // Calls the fake service saw, as "Load interstitial ..." etc.
    int CallsStartingWith(std::string_view prefix) const;
    bool LoggedStartingWith(std::string_view prefix) const;

    std::vector<std::string> opened;  // addresses handed to the browser
    int gameplayBuilds = 0;
    SpritePtr dragOn, dragOff, tiltOn, tiltOff;

    test::ScopedMemoryPrefs prefs;
    MemoryPreferenceStore& store = prefs.store;
    Engine engine;
    std::shared_ptr<FakeAdService> ads = std::make_shared<FakeAdService>();
    std::shared_ptr<FakeAdService> fallbackAds = std::make_shared<FakeAdService>();
    PressHook* hook = nullptr;
    LogCapture log;

private:
    void BuildMenu(Scene& s);
};

}  // namespace furrow::test
