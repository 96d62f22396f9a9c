// The player's settings as loaded from the store: each within the range its table declares.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "game/controls/PlayerSettings.h"

namespace furrow {
namespace {

// Checks how player settings are loaded, saved and repaired, using an in-memory store in place of
// a real one. Installed points the global Prefs at a test's own store and resets it to null when
// destroyed, so it must be declared after that store: locals die in reverse order, and Prefs then
// lets go before the store is gone. Each test puts values in with raw keys or
// PlayerSettings::Save, then looks at the store, the loaded struct or the log. Installed does not
// bring back an earlier store, so two must not overlap.
struct Installed {
    explicit Installed(PreferenceStore& store) { Prefs::SetStore(&store); }
    ~Installed() { Prefs::SetStore(nullptr); }
};

// A setting out of its range is repaired in the store, once, with one log line; the next
// load finds nothing to repair.
TEST(PlayerSettingsRanges, SavedSettingsOutOfRangeAreRepairedOnce) {
    MemoryPreferenceStore store;
    Installed installed(store);
    // Four values lie outside their ranges, on both sides; the height of 900 is within its own and
    // must come through untouched.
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
        // One line for each repaired value: 40 to 2, -0.5 to 0, 3 to 160 and 7 to High.
        EXPECT_EQ(log.Lines().size(), 4u) << ::testing::PrintToString(log.Lines());
    }
    // Reading the store directly shows that the repair was written back, not just applied to the
    // returned struct.
    EXPECT_EQ(store.GetFloat("SteeringSensitivity"), 2.0f);
    EXPECT_EQ(store.GetInt("WindowWidth"), 160);
    LogCapture again;
    PlayerSettings::Load();
    EXPECT_TRUE(again.Lines().empty());
}

// Every setting is saved under the key it has always had and reads back as it was saved; a
// window never placed saves no place.
TEST(PlayerSettingsRanges, EverySettingKeepsItsKeyAndReadsBackAsSaved) {
    MemoryPreferenceStore store;
    Installed installed(store);
    PlayerSettings s;
    s.Save();
    // Has to be checked before the second Save, which does set a window position and so writes
    // both keys.
    EXPECT_FALSE(store.HasKey("WindowX"));
    EXPECT_FALSE(store.HasKey("WindowY"));

    s.quality = GraphicsQuality::Low;
    s.fullscreen = true;
    s.windowWidth = 1920;
    s.windowHeight = 1080;
    s.windowPosition = Vec2{40, 60};
    s.frameRateCap = 120;
    s.masterVolume = 0.5f;
    s.steeringSensitivity = 1.5f;
    s.invertCameraX = true;
    s.invertCameraY = true;
    s.keyBindings = "keys";
    s.padBindings = "pad";
    s.captions = true;
    s.reducedMotion = true;
    s.brakeToggles = true;
    s.orbitToggles = true;
    s.Save();
    // The keys are spelled out as literals so that renaming one in the code fails here; values
    // saved under the old name would no longer be found.
    const struct {
        const char* key;
        int value;
    } ints[] = {{"GraphicsQuality", 0}, {"Fullscreen", 1},    {"WindowWidth", 1920},
                {"WindowHeight", 1080}, {"WindowX", 40},      {"WindowY", 60},
                {"FrameRateCap", 120},  {"InvertCameraX", 1}, {"InvertCameraY", 1},
                {"Captions", 1},        {"ReducedMotion", 1}, {"BrakeToggles", 1},
                {"OrbitToggles", 1}};
    for (const auto& [key, value] : ints) {
        // The fallback of -99 matches no expected value, so a missing key fails even where 0 is
        // expected, as for GraphicsQuality.
        EXPECT_EQ(store.GetInt(key, -99), value) << key;
    }
    EXPECT_EQ(store.GetFloat("MasterVolume"), 0.5f);
    EXPECT_EQ(store.GetFloat("SteeringSensitivity"), 1.5f);
    EXPECT_EQ(store.GetString("KeyBindings"), "keys");
    EXPECT_EQ(store.GetString("PadBindings"), "pad");

    const PlayerSettings back = PlayerSettings::Load();
    EXPECT_EQ(back.quality, s.quality);
    EXPECT_EQ(back.fullscreen, s.fullscreen);
    EXPECT_EQ(back.windowWidth, s.windowWidth);
    EXPECT_EQ(back.windowHeight, s.windowHeight);
    // Stops the test here if the position is empty, since the next lines dereference it.
    ASSERT_TRUE(back.windowPosition);
    EXPECT_EQ(back.windowPosition->x, 40);
    EXPECT_EQ(back.windowPosition->y, 60);
    EXPECT_EQ(back.frameRateCap, s.frameRateCap);
    EXPECT_EQ(back.masterVolume, s.masterVolume);
    EXPECT_EQ(back.steeringSensitivity, s.steeringSensitivity);
    EXPECT_EQ(back.invertCameraX, s.invertCameraX);
    EXPECT_EQ(back.invertCameraY, s.invertCameraY);
    EXPECT_EQ(back.keyBindings, s.keyBindings);
    EXPECT_EQ(back.padBindings, s.padBindings);
    EXPECT_EQ(back.captions, s.captions);
    EXPECT_EQ(back.reducedMotion, s.reducedMotion);
    EXPECT_EQ(back.brakeToggles, s.brakeToggles);
    EXPECT_EQ(back.orbitToggles, s.orbitToggles);
}

// Every number setting is repaired to its end of the range; the panel holds a change to the
// same range.
TEST(PlayerSettingsRanges, EveryNumberSettingIsRepairedToItsRange) {
    std::vector<std::string_view> keys;
    for (const PrefRange& range : saved::Ranges()) {
        keys.push_back(range.key);
    }
    // The comparison is exact, order included, so a setting added to the table must be added here
    // too.
    EXPECT_EQ(keys,
              (std::vector<std::string_view>{
                  "GraphicsQuality", "Fullscreen", "WindowWidth", "WindowHeight", "FrameRateCap",
                  "MasterVolume", "UiScale", "SteeringSensitivity", "InvertCameraX",
                  "InvertCameraY", "Captions", "ReducedMotion", "BrakeToggles", "OrbitToggles"}));
    for (const PrefRange& range : saved::Ranges()) {
        SCOPED_TRACE(std::string(range.key));
        // A new store for each key keeps one bad value from reaching the next round.
        MemoryPreferenceStore store;
        Installed installed(store);
        if (range.kind == PrefKind::Float) {
            // Floats are pushed past the top and integers below the bottom: MasterVolume goes in
            // as 11 and comes back as 1, WindowWidth as 150 and comes back as 160.
            store.SetFloat(range.key, static_cast<float>(range.max + 10));
        } else {
            store.SetInt(range.key, static_cast<int>(range.min) - 10);
        }
        PlayerSettings::Load();
        if (range.kind == PrefKind::Float) {
            EXPECT_EQ(store.GetFloat(range.key), static_cast<float>(range.max));
        } else {
            EXPECT_EQ(store.GetInt(range.key), static_cast<int>(range.min));
        }
    }
    // Clamp is tried directly above a range, below one and inside one, where the value must stay
    // as it is.
    EXPECT_EQ(saved::masterVolume.Clamp(1.4f), 1.0f);
    EXPECT_EQ(saved::steeringSensitivity.Clamp(0.1f), 0.25f);
    EXPECT_EQ(saved::steeringSensitivity.Clamp(1.3f), 1.3f);
}

}  // namespace
}  // namespace furrow
