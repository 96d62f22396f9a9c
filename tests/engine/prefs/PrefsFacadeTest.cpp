// Game code's static door to the store.

#include <gtest/gtest.h>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"

namespace furrow {
namespace {

// Checks that the static Prefs functions forward to the store given to SetStore, and to a shared
// in-memory store when that is null. The installed pointer is global and refers to a store local
// to a test body, so the fixture's destructor clears it before the next test.
class PrefsFacade : public ::testing::Test {
protected:
    ~PrefsFacade() override { Prefs::SetStore(nullptr); }
};

TEST_F(PrefsFacade, CallsGoToTheInstalledStore) {
    MemoryPreferenceStore installed;
    Prefs::SetStore(&installed);
    EXPECT_EQ(&Prefs::Store(), &installed);
    Prefs::SetInt("money", 250);
    Prefs::SetFloat("Sound", 0.5f);
    Prefs::SetString("israted", "yes");
    EXPECT_EQ(installed.GetInt("money"), 250);
    EXPECT_EQ(installed.GetFloat("Sound"), 0.5f);
    EXPECT_EQ(installed.GetString("israted"), "yes");

    // The other direction: a value written straight to the store shows through Prefs.
    installed.SetInt("unlockedlevel", 4);
    EXPECT_EQ(Prefs::GetInt("unlockedlevel"), 4);
    EXPECT_EQ(Prefs::GetInt("money", -1), 250);
    EXPECT_EQ(Prefs::GetFloat("Sound", 1.0f), 0.5f);
    EXPECT_EQ(Prefs::GetString("israted", "no"), "yes");
    EXPECT_EQ(Prefs::GetString("missing", "no"), "no");
    EXPECT_TRUE(Prefs::HasKey("money"));
    EXPECT_FALSE(Prefs::HasKey("c2"));
    EXPECT_TRUE(Prefs::Flush());
}

TEST_F(PrefsFacade, WithoutAStoreAProcessWideMemoryStoreAnswers) {
    Prefs::SetStore(nullptr);
    Prefs::SetInt("facade.fallback", 9);
    EXPECT_EQ(Prefs::GetInt("facade.fallback"), 9);

    MemoryPreferenceStore installed;
    Prefs::SetStore(&installed);
    // The fallback's value is hidden while another store is installed, and is back once that one
    // is removed.
    EXPECT_FALSE(Prefs::HasKey("facade.fallback"));
    Prefs::SetStore(nullptr);
    EXPECT_EQ(Prefs::GetInt("facade.fallback"), 9);
}

}  // namespace
}  // namespace furrow
