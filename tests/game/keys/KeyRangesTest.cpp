// Saved numbers out of their range are repaired, each with one log line.

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/keys/KeyRanges.h"
#include "game/keys/PrefKeys.h"

namespace furrow {
namespace {

struct Case {
    const char* key;
    std::int32_t saved;
    std::int32_t repaired;  // what it reads after; equal to `saved` when it was in range
};

// An "unlockedlevel" below 0 used to lock every level for good (only 0 was repaired).
TEST(KeyRanges, OutOfRangeValuesAreRepairedAndTheRestLeftAlone) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const Case cases[] = {
        {"unlockedlevel", -3, 1},
        {"unlockedlevel", 0, 1},
        {"unlockedlevel", kMin, 1},
        {"unlockedlevel", 11, 11},
        {"money", -5, 0},
        {"money", kMin, 0},
        {"money", kMax, kMax},
        {"money", 0, 0},
        {"c2", 7, 1},
        {"c1", -1, 0},
        {"w3", 1, 1},
        {"controlUsed", 2, 1},
        {"rateus", -1, 0},
        {"soundStatus", -9, -9},
        {"soundStatus", kMax, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.saved));
        MemoryPreferenceStore store;
        store.SetInt(c.key, c.saved);
        store.SetString("israted", "maybe");  // strings are not ranged
        LogCapture log;
        const int repaired = keys::RepairSavedValues(store);
        EXPECT_EQ(store.GetInt(c.key, 12345), c.repaired);
        EXPECT_EQ(repaired, c.saved == c.repaired ? 0 : 1);
        EXPECT_EQ(log.Lines().size(), static_cast<std::size_t>(repaired));
        if (repaired == 1) {
            EXPECT_EQ(log.Lines()[0].rfind("[prefs] '" + std::string(c.key) + "' held", 0), 0u)
                << log.Lines()[0];
        }
        EXPECT_EQ(store.GetString("israted"), "maybe");
    }
}

TEST(KeyRanges, AbsentKeysAndOtherKindsAreNotWritten) {
    MemoryPreferenceStore store;
    store.SetFloat(keys::money, -4.0f);  // another kind: reads as the caller's default
    store.SetFloat("Sound", 3.5f);
    LogCapture log;
    EXPECT_EQ(keys::RepairSavedValues(store), 1);
    EXPECT_FALSE(store.HasKey(keys::UnlockedLevels));
    EXPECT_EQ(store.GetFloat(keys::money), -4.0f);
    EXPECT_EQ(store.GetFloat("Sound"), 1.0f);
}

}  // namespace
}  // namespace furrow
