#pragma once
// A small gameplay scene around Level_Changer: the level manager with one vehicle, the
// audio manager with background music, the fader, the panels, failure explanations, the
// clock and coin texts and the loading screen. The ad manager lives across loads behind a
// FakeAdService (and a second one as the fallback network). "Gameplay" and "MainMenu 1" are
// registered so scene changes can be watched.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/FakeAdService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "tests/TestSupport.h"

namespace furrow {
class AdManager;
class Level_Changer;
class Level_Manager;
class RecordingAudioDevice;
class SceneObject;
class Slider;
class Text;
}  // namespace furrow

namespace furrow::test {

// Runs an action at the start of the next frame, where the UI delivers a button press.
class FrameBeginHook : public EngineSystem {
public:
    std::function<void()> pending;
    void OnFrameBegin() override {
        if (auto action = std::exchange(pending, nullptr)) {
            action();
        }
    }
};

class LevelFlowScene : public ::testing::Test {
protected:
    // Exact in binary, so summed frame times land on whole seconds.
    static constexpr float kFrame = 1.0f / 64.0f;
    // The fader's "FadeIn": from clear to this alpha in this time.
    static constexpr float kFadeInSeconds = 0.6f;
    static constexpr float kFadeFullAlpha = 0.9f;

    struct Options {
        float levelTime = 125;
        int loadingBars = 1;
        float barMax = 100;
        bool withObjectiveTexts = true;
    };

    LevelFlowScene();
    ~LevelFlowScene() override;

    // Loads "Gameplay" at once and runs its first frame.
    Level_Changer& Load();
    // The press lands in a frame, as a button's would; runs that frame.
    void Press(std::function<void()> action);
    // Confirms the objective panel: the level runs.
    void Confirm();
    void Run(float seconds);
    // From now on every advert loads; the interstitial requested at start-up too.
    void FillAdverts();

    Level_Changer& Changer();
    Level_Manager& Manager();
    SceneObject& Panel(int i);
    SceneObject& Scenario(int i);
    Text& TimeText();
    Text& ScoreText();
    Text& CoinsText();
    Slider& Bar(int i);
    AudioSource* Music();
    bool FadeShown();
    // The fade image's alpha as its animator last wrote it.
    float FadeAlpha();
    const std::string& ActiveScene();

    Options options;
    int gameplayBuilds = 0;

    test::ScopedMemoryPrefs prefs;
    MemoryPreferenceStore& store = prefs.store;
    Engine engine;
    std::shared_ptr<FakeAdService> ads = std::make_shared<FakeAdService>();
    std::shared_ptr<FakeAdService> fallbackAds = std::make_shared<FakeAdService>();
    FrameBeginHook* hook = nullptr;
    RecordingAudioDevice* recorder = nullptr;
    LogCapture log;

private:
    void BuildGameplay(Scene& s);
};

}  // namespace furrow::test
