// The player's settings as loaded from the store: each within the range its table declares.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "game/controls/PlayerSettings.h"

namespace furrow {
namespace {

struct Installed {
    explicit Installed(PreferenceStore& store) { Prefs::SetStore(&store); }
    ~Installed() { Prefs::SetStore(nullptr); }
};

// A setting out of its range is repaired in the store, once, with one log line; the next
// load finds nothing to repair.
TEST(PlayerSettingsRanges, SavedSettingsOutOfRangeAreRepairedOnce) {
    MemoryPreferenceStore store;
    Installed installed(store);
    store.SetFloat("SteeringSensitivity", 40.0f);
    store.SetFloat("MasterVolume", -0.5f);
    store.SetInt("WindowWidth", 3);
    store.SetInt("GraphicsQuality", 7);
    store.SetInt("WindowHeight", 900);
    {
        LogCapture log;
        const PlayerSettings s = PlayerSettings::Load();
        EXPECT_EQ(s.steeringSensitivity, 2.0f);
        EXPECT_EQ(s.masterVolume, 0.0f);
        EXPECT_EQ(s.windowWidth, 160);
        EXPECT_EQ(s.windowHeight, 900);
        EXPECT_EQ(s.quality, GraphicsQuality::High);
        EXPECT_EQ(log.Lines().size(), 4u) << ::testing::PrintToString(log.Lines());
    }
    EXPECT_EQ(store.GetFloat("SteeringSensitivity"), 2.0f);
    EXPECT_EQ(store.GetInt("WindowWidth"), 160);
    LogCapture again;
    PlayerSettings::Load();
    EXPECT_TRUE(again.Lines().empty());
}

}  // namespace
}  // namespace furrow
