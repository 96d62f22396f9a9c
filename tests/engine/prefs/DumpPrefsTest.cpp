// The --dump-prefs listing.

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <sstream>

#include "engine/prefs/DumpPrefs.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace furrow {
namespace {

// Returns the whole listing as one string, so that the tests compare order, spacing and the final
// newline together.
std::string Dump(const PreferenceStore& store) {
    std::ostringstream out;
    DumpPrefs(store, out);
    return out.str();
}

// Keys sort by byte value, so "Sound" comes before "empty" because capitals precede small letters.
// An empty string still leaves the space after its kind.
TEST(PrefsDump, OneSortedLinePerKey) {
    MemoryPreferenceStore store;
    store.SetString("israted", "yes");
    store.SetInt("unlockedlevel", 3);
    store.SetFloat("Sound", 0.5f);
    store.SetInt("money", -250);
    store.SetString("empty", "");
    store.SetFloat("volume", 0.1f);
    EXPECT_EQ(Dump(store),
              "Sound float 0.5\n"
              "empty string \n"
              "israted string yes\n"
              "money int -250\n"
              "unlockedlevel int 3\n"
              "volume float 0.1\n");
}

// Keys are escaped as well as values. A newline comes out as a backslash and an n, and a backslash
// is doubled so that the two cannot be confused. The byte 1 becomes \x01.
TEST(PrefsDump, ControlCharactersCannotBreakALine) {
    MemoryPreferenceStore store;
    store.SetString("note", "two\nlines\tand \\ a\x01");
    store.SetInt("odd\nkey", 1);
    EXPECT_EQ(Dump(store),
              "note string two\\nlines\\tand \\\\ a\\x01\n"
              "odd\\nkey int 1\n");
}

// The printed float reads back as the very same value.
TEST(PrefsDump, FloatsReadBackExactly) {
    // The values need many digits or lie at the ends of the range. 16777217 is 2^24 + 1, which a
    // float cannot hold, so the literal is already 16777216 when it is stored.
    for (const float value : {1.0f / 3.0f, 16777217.0f, 1e-30f, std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::denorm_min()}) {
        MemoryPreferenceStore store;
        store.SetFloat("f", value);
        const std::string line = Dump(store);
        const std::string text = line.substr(std::string("f float ").size());
        float parsed = 0.0f;
        // The end pointer stops one character early to leave out the newline that closes the line.
        const auto result = std::from_chars(text.data(), text.data() + text.size() - 1, parsed);
        EXPECT_EQ(result.ec, std::errc()) << line;
        EXPECT_EQ(parsed, value) << line;
    }
}

// A backend that lists its keys in reverse shows that the dump orders them itself.
class ReversedStore final : public PreferenceStore {
public:
    bool DeleteKey(std::string_view) override { return true; }
    bool Flush() override { return true; }
    std::optional<PrefValue> Find(std::string_view key) const override { return _inner.Find(key); }
    std::vector<PrefEntry> Keys() const override {
        std::vector<PrefEntry> keys = _inner.Keys();
        // The inner store lists keys in ascending order, so a, c1, c2 comes out as c2, c1, a.
        return {keys.rbegin(), keys.rend()};
    }
    MemoryPreferenceStore& inner() { return _inner; }

protected:
    // SetInt on this store ends up here, and the entry goes to the inner store. Other kinds are
    // refused, which is enough for a test that writes only ints.
    bool Write(std::string_view key, const PrefValue& value) override {
        return std::holds_alternative<std::int32_t>(value)
                   ? _inner.SetInt(key, std::get<std::int32_t>(value))
                   : false;
    }
    bool BeginTransaction() override { return true; }
    bool EndTransaction(bool) override { return true; }

private:
    MemoryPreferenceStore _inner;
};

TEST(PrefsDump, SortsWhateverOrderTheStoreGives) {
    ReversedStore store;
    store.SetInt("c1", 1);
    store.SetInt("c2", 0);
    store.SetInt("a", 5);
    // Proves that the store really lists its keys backwards; otherwise the next check could pass
    // without any sorting in the dump.
    ASSERT_EQ(store.Keys().front().key, "c2");
    EXPECT_EQ(Dump(store), "a int 5\nc1 int 1\nc2 int 0\n");
}

// Dumping used to create the data folder and an empty store in it.
TEST(PrefsDump, AMissingFolderIsReadAsEmptyAndNotCreated) {
    testing::TempDir dir;
    const std::filesystem::path file = dir / "absent" / "furrow" / "prefs.sqlite3";
    SqlitePreferenceStore store(file, SqlitePreferenceStore::Missing::LeaveAbsent);
    std::ostringstream out;
    std::ostringstream errors;
    EXPECT_EQ(DumpSavedState(store, out, errors), 0);
    EXPECT_EQ(out.str(), "(the preference store '" + file.string() + "' is empty)\n");
    EXPECT_EQ(errors.str(), "");
    // Checks the topmost missing folder, so creating any level of the path would be noticed.
    EXPECT_FALSE(std::filesystem::exists(dir / "absent"));

    // A save that is there is read as usual.
    {
        // Opened without LeaveAbsent, the store creates the missing folders and the file. The
        // inner scope closes it before the next store opens the same file.
        SqlitePreferenceStore game(file);
        game.SetInt("money", 40);
    }
    SqlitePreferenceStore again(file, SqlitePreferenceStore::Missing::LeaveAbsent);
    std::ostringstream listing;
    EXPECT_EQ(DumpSavedState(again, listing, errors), 0);
    EXPECT_EQ(listing.str(), "money int 40\n");
}

}  // namespace
}  // namespace furrow
