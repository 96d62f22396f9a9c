// The window opens as the player left it: size, place and fullscreen go into the saved
// settings at exit and come back as the next window's options.

#include "app/WindowState.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

class WindowStateTest : public ::testing::Test {
protected:
    WindowStateTest() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
    test::ScopedMemoryPrefs prefs;
    MemoryPreferenceStore& store = prefs.store;
};

TEST_F(WindowStateTest, SizePlaceAndFullscreenComeBackNextTime) {
    const DesktopOptions first = DesktopFromSettings(PlayerSettings::Load());
    EXPECT_EQ(first.window.width, 1280) << "a first start opens the default window";
    EXPECT_FALSE(first.window.position.has_value()) << "centred";
    EXPECT_FALSE(first.window.fullscreen);

    WindowOptions asked;
    asked.width = 900;
    asked.height = 500;
    asked.position = Vec2{40, 30};
    std::string error;
    {
        std::unique_ptr<SdlWindow> window = SdlWindow::Open(asked, error);
        ASSERT_TRUE(window) << error;
        RememberWindow(*window);
    }
    const DesktopOptions next = DesktopFromSettings(PlayerSettings::Load());
    EXPECT_EQ(next.window.width, 900);
    EXPECT_EQ(next.window.height, 500);
    ASSERT_TRUE(next.window.position.has_value());
    EXPECT_EQ(*next.window.position, (Vec2{40, 30}));
    EXPECT_FALSE(next.window.fullscreen);

    // Left fullscreen: fullscreen next time, and the windowed size is kept for leaving it.
    {
        std::unique_ptr<SdlWindow> window = SdlWindow::Open(next.window, error);
        ASSERT_TRUE(window) << error;
        if (!window->SetFullscreen(true) || !window->fullscreen()) {
            GTEST_SKIP() << "this video driver has no fullscreen";
        }
        RememberWindow(*window);
    }
    const DesktopOptions third = DesktopFromSettings(PlayerSettings::Load());
    EXPECT_TRUE(third.window.fullscreen);
    EXPECT_EQ(third.window.width, 900);
    EXPECT_EQ(third.window.height, 500);
}

// Other settings saved during the run (the panel) survive the window being remembered.
TEST_F(WindowStateTest, RememberingTheWindowKeepsTheOtherSettings) {
    PlayerSettings s;
    s.quality = GraphicsQuality::Low;
    s.keyBindings = "G Mount\n";
    s.Save();
    std::string error;
    std::unique_ptr<SdlWindow> window = SdlWindow::Open({}, error);
    ASSERT_TRUE(window) << error;
    RememberWindow(*window);
    const PlayerSettings back = PlayerSettings::Load();
    EXPECT_EQ(back.quality, GraphicsQuality::Low);
    EXPECT_EQ(back.keyBindings, "G Mount\n");
}

}  // namespace
}  // namespace furrow
