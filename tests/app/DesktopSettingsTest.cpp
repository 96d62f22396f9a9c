// The settings panel changing the running desktop: a new window size takes effect at once
// (leaving fullscreen), with the UI's screen and the frame following; the frame cap reaches
// the pacer at once; quality reaches the renderer; and a change of another setting leaves a
// window the player resized or sent fullscreen alone.

#include "app/DesktopSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/WindowState.h"
#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/GlRenderBackend.h"
#include "engine/platform/QualityPreset.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"
#include "game/controls/SettingsPanel.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

class DesktopSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        const PlayerSettings opened = PlayerSettings::Load();
        DesktopOptions options = DesktopFromSettings(opened);
        options.audio = false;
        options.window.icon = false;
        std::string error;
        desktop = Desktop::Create(engine, options, error);
        if (!desktop) {
            GTEST_SKIP() << "no GL context can be created here (" << error << ")";
        }
        applier = std::make_unique<DesktopSettings>(*desktop, opened);
        PlayerSettings::applyToDesktop = [this](const PlayerSettings& s) { applier->Apply(s); };
        panel = &CreateObject("Settings").AddComponent<SettingsPanel>();
    }
    void TearDown() override {
        desktop.reset();
        TextMetrics::Install(nullptr);
    }
    Vec2 WindowSize() { return desktop->window().windowSize(); }
    // A few frames, so whatever the window system reports about the change has arrived.
    void Frames() {
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(desktop->RunFrame(test::kFrame));
        }
    }

    test::ScopedMemoryPrefs prefs;
    Engine engine;
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<DesktopSettings> applier;
    SettingsPanel* panel = nullptr;
};

TEST_F(DesktopSettingsTest, ANewWindowSizeAppliesAtOnceAndTheFrameFollows) {
    ASSERT_EQ(WindowSize(), (Vec2{1280, 720}));
    panel->CycleWindowSize();
    EXPECT_EQ(WindowSize(), (Vec2{1600, 900})) << "resized at once, not at the next start";
    EXPECT_EQ(Screen::size(), desktop->window().drawableSize()) << "the UI's screen follows";
    Frames();
    const Texture shot = desktop->renderer().Screenshot();
    EXPECT_EQ(shot.width(), static_cast<int>(desktop->window().drawableSize().x));
    EXPECT_EQ(shot.height(), static_cast<int>(desktop->window().drawableSize().y));

    // Remembered at exit as before.
    RememberWindow(desktop->window());
    EXPECT_EQ(PlayerSettings::Load().windowWidth, 1600);
    EXPECT_EQ(PlayerSettings::Load().windowHeight, 900);
}

TEST_F(DesktopSettingsTest, AWindowSizeChosenWhileFullscreenLeavesFullscreenFirst) {
    panel->ToggleFullscreen();
    Frames();
    if (!desktop->window().fullscreen()) {
        GTEST_SKIP() << "this video driver has no fullscreen";
    }
    panel->CycleWindowSize();
    Frames();
    EXPECT_FALSE(desktop->window().fullscreen());
    EXPECT_EQ(WindowSize(), (Vec2{1600, 900}));
    EXPECT_EQ(Screen::size(), desktop->window().drawableSize());
}

TEST_F(DesktopSettingsTest, OtherSettingsLeaveAWindowResizedByHandOrSentFullscreenAlone) {
    ASSERT_TRUE(desktop->SetWindowSize(700, 400));  // as a drag of the window's edge would
    Frames();
    panel->ChangeVolume(-0.1f);
    panel->CycleQuality();
    EXPECT_EQ(WindowSize(), (Vec2{700, 400}));

    // F11, which saves nothing until exit, then another setting: still fullscreen.
    if (!desktop->window().SetFullscreen(true) || !desktop->window().fullscreen()) {
        GTEST_SKIP() << "this video driver has no fullscreen";
    }
    Frames();
    panel->ToggleInvertY();
    Frames();
    EXPECT_TRUE(desktop->window().fullscreen());
}

TEST_F(DesktopSettingsTest, TheFrameCapAndTheQualityReachTheDesktopAtOnce) {
    const int refresh = desktop->window().refreshRate();
    const double display = refresh > 0 ? refresh : 60;
    EXPECT_EQ(desktop->frameRateCap(), display);
    const double caps[] = {30, 60, 120};
    for (double cap : caps) {
        panel->CycleFrameCap();
        EXPECT_EQ(desktop->frameRateCap(), cap);
    }
    panel->CycleFrameCap();
    EXPECT_LE(desktop->frameRateCap(), 0) << "off: nothing holds the loop back";
    panel->CycleFrameCap();
    EXPECT_EQ(desktop->frameRateCap(), display);

    // High, then round to low: no shadows and a smaller scene.
    CreateObject("Main Camera").AddComponent<Camera>();
    const GlRenderSettings& r = desktop->renderer().settings;
    EXPECT_TRUE(r.shadows);
    EXPECT_EQ(r.renderScale, 1);
    panel->CycleQuality();
    EXPECT_FALSE(r.shadows);
    EXPECT_EQ(r.renderScale, QualityPresetSettingsOf(QualityPreset::Low).renderScale);
    Frames();
    EXPECT_EQ(desktop->renderer().sceneTargetSize(),
              GlRenderBackend::SceneTargetSize(1280, 720, r.renderScale));
}

}  // namespace
}  // namespace furrow
