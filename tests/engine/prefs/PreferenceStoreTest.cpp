// What every preference store must do, run against each backend.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace furrow {
namespace {

using testing::TempDir;

// One row of the test parameters: a label and a factory. The factory receives the test's own
// scratch folder, so a store backed by a file never shares it with another test.
struct Backend {
    const char* name;
    std::function<std::unique_ptr<PreferenceStore>(const TempDir&)> make;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it, the
// struct would be shown as raw bytes.
void PrintTo(const Backend& backend, std::ostream* out) {
    *out << backend.name;
}

class PrefsStore : public ::testing::TestWithParam<Backend> {
protected:
    PrefsStore() : store(GetParam().make(dir)) {}

    // Must stay declared before store. Members are built in this order, so the folder exists when
    // make(dir) runs, and they are destroyed in reverse, so the store closes before its folder is
    // removed.
    TempDir dir;
    std::unique_ptr<PreferenceStore> store;
};

// Compares bit patterns, so -0.0 and NaN are checked exactly.
bool SameValue(const PrefValue& a, const PrefValue& b) {
    // Different kinds are never equal. Returning here also keeps the std::get<float> below from
    // throwing.
    if (a.index() != b.index()) {
        return false;
    }
    if (const auto* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        // Any NaN matches any other NaN. Other floats must agree bit for bit, so 0.0f and -0.0f
        // differ here although == calls them equal.
        return std::isnan(*fa)
                   ? std::isnan(fb)
                   : std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(fb);
    }
    return a == b;
}

TEST_P(PrefsStore, EveryKindRoundTripsExactly) {
    using namespace std::string_literals;
    // The s suffix keeps embedded zero bytes: "a\0b"s has three characters, while a plain literal
    // would be cut to "a". The explicit int32_t picks the variant's integer alternative.
    const std::vector<PrefEntry> cases = {
        {"money", std::int32_t{250}},
        {"int.min", std::numeric_limits<std::int32_t>::min()},
        {"int.max", std::numeric_limits<std::int32_t>::max()},
        {"int.negative", std::int32_t{-1}},
        {"Sound", 0.5f},
        {"float.third", 1.0f / 3.0f},
        {"float.negzero", -0.0f},
        {"float.denorm", std::numeric_limits<float>::denorm_min()},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.lowest", std::numeric_limits<float>::lowest()},
        {"israted", "yes"s},
        {"string.empty", ""s},
        {"string.utf8", "Traktor \xc3\xa4\xe2\x82\xac \xf0\x9f\x8c\xbe"s},
        {"string.nul", "a\0b"s},
        {"string.lines", "one\ntwo\r\n\tthree"s},
        {"string.long", std::string(100000, 'x')},
        // Keys are bound, never spliced into SQL: these must be stored as plain keys.
        {"", std::int32_t{7}},
        {"key with spaces", std::int32_t{8}},
        {"'; DROP TABLE prefs; --", std::int32_t{9}},
        {"k\"ey?1", std::int32_t{10}},
    };
    // Everything is written before anything is read back, so a write that disturbs another key
    // shows up in the second loop.
    for (const PrefEntry& c : cases) {
        const PrefKind kind = c.Kind();
        if (kind == PrefKind::Int) {
            ASSERT_TRUE(store->SetInt(c.key, std::get<std::int32_t>(c.value)));
        } else if (kind == PrefKind::Float) {
            ASSERT_TRUE(store->SetFloat(c.key, std::get<float>(c.value)));
        } else {
            ASSERT_TRUE(store->SetString(c.key, std::get<std::string>(c.value)));
        }
    }
    for (const PrefEntry& c : cases) {
        SCOPED_TRACE("key '" + c.key + "'");
        const std::optional<PrefValue> found = store->Find(c.key);
        ASSERT_TRUE(found.has_value());
        EXPECT_TRUE(SameValue(*found, c.value));
        EXPECT_TRUE(store->HasKey(c.key));
        if (c.Kind() == PrefKind::Int) {
            // The default 12345 is not among the stored ints, so falling back to it cannot pass
            // for a successful read. The string and float defaults below are chosen the same way.
            EXPECT_EQ(store->GetInt(c.key, 12345), std::get<std::int32_t>(c.value));
        } else if (c.Kind() == PrefKind::String) {
            EXPECT_EQ(store->GetString(c.key, "default"), std::get<std::string>(c.value));
        } else if (!std::isnan(std::get<float>(c.value))) {
            // This comparison treats -0.0f and 0.0f as equal; the sign was already checked by
            // SameValue.
            EXPECT_EQ(store->GetFloat(c.key, 12.5f), std::get<float>(c.value));
        }
    }
    // All keys in the table are distinct, so a smaller count would mean that two of them had been
    // merged.
    EXPECT_EQ(store->Keys().size(), cases.size());
}

// A NaN sensitivity used to pass every clamp and make each level unwinnable, and SQLite
// stored it as NULL. No store takes a float that is not finite; the key keeps what it held.
TEST_P(PrefsStore, FloatsThatAreNotFiniteAreNeverWritten) {
    const float cases[] = {
        std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::signaling_NaN(),
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    // A valid value comes first, so the loop can check both effects of a refusal: an existing key
    // keeps 1.5f, and a new key is not created.
    ASSERT_TRUE(store->SetFloat("SteeringSensitivity", 1.5f));
    for (const float value : cases) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(store->SetFloat("SteeringSensitivity", value));
        EXPECT_EQ(store->GetFloat("SteeringSensitivity"), 1.5f);
        EXPECT_FALSE(store->SetFloat("never.set", value));
        EXPECT_FALSE(store->HasKey("never.set"));
    }
    // Inside a transaction the refusal fails it as a whole.
    PreferenceStore::Transaction tx(*store);
    // This write is valid by itself. It is here to show that the refused float after it takes it
    // down too.
    store->SetInt("money", 10);
    store->SetFloat("SteeringSensitivity", cases[0]);
    EXPECT_FALSE(tx.Commit());
    // tx is still in scope here, so the failed Commit itself must have undone the write, not the
    // destructor.
    EXPECT_FALSE(store->HasKey("money"));
}

TEST_P(PrefsStore, AbsentKeysReadAsTheCallersDefault) {
    store->SetInt("other", 3);
    EXPECT_EQ(store->GetInt("money"), 0);
    EXPECT_EQ(store->GetInt("money", -1), -1);
    EXPECT_EQ(store->GetFloat("Sound"), 0.0f);
    EXPECT_EQ(store->GetFloat("Sound", 1.0f), 1.0f);
    EXPECT_EQ(store->GetString("israted"), "");
    EXPECT_EQ(store->GetString("israted", "no"), "no");
    EXPECT_FALSE(store->HasKey("money"));
    EXPECT_FALSE(store->Find("money").has_value());
}

TEST_P(PrefsStore, ReadingAnotherKindGivesTheDefault) {
    // The string holds "7" and the int is 5, so any quiet conversion between kinds would return
    // something other than the default.
    store->SetInt("i", 5);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "7");
    struct Case {
        const char* key;
        PrefKind readAs;
    };
    // These are all six ways to read one of the three kinds as another.
    for (const Case& c :
         {Case{"i", PrefKind::Float}, Case{"i", PrefKind::String}, Case{"f", PrefKind::Int},
          Case{"f", PrefKind::String}, Case{"s", PrefKind::Int}, Case{"s", PrefKind::Float}}) {
        SCOPED_TRACE(std::string(c.key) + " read as " + std::string(KindName(c.readAs)));
        switch (c.readAs) {
            case PrefKind::Int:
                EXPECT_EQ(store->GetInt(c.key, -42), -42);
                break;
            case PrefKind::Float:
                EXPECT_EQ(store->GetFloat(c.key, -4.5f), -4.5f);
                break;
            case PrefKind::String:
                EXPECT_EQ(store->GetString(c.key, "dflt"), "dflt");
                break;
        }
        // A read of the wrong kind must leave the entry in place.
        EXPECT_TRUE(store->HasKey(c.key));
    }
}

TEST_P(PrefsStore, WritingAnotherKindReplacesTheValue) {
    // A key has one value whatever its kind: the later string replaces the int, so GetInt falls
    // back to its default and Keys lists a single entry.
    store->SetInt("israted", 1);
    store->SetString("israted", "yes");
    EXPECT_EQ(store->GetString("israted", "no"), "yes");
    EXPECT_EQ(store->GetInt("israted", -1), -1);
    const std::vector<PrefEntry> keys = store->Keys();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].Kind(), PrefKind::String);
}

TEST_P(PrefsStore, DeleteKeyRemovesOnlyThatKey) {
    store->SetInt("c1", 1);
    store->SetInt("c2", 1);
    EXPECT_TRUE(store->DeleteKey("c1"));
    EXPECT_FALSE(store->HasKey("c1"));
    EXPECT_EQ(store->GetInt("c1", -1), -1);
    EXPECT_TRUE(store->HasKey("c2"));
    // Deleting a key that does not exist counts as success, because the key is absent afterwards
    // either way.
    EXPECT_TRUE(store->DeleteKey("never-written"));
    EXPECT_EQ(store->Keys().size(), 1u);
}

TEST_P(PrefsStore, KeysListsEveryEntryInKeyOrder) {
    store->SetString("b", "x");
    store->SetInt("a", 1);
    store->SetFloat("C", 0.25f);
    // The second write to "a" must update the entry, not add one, so three keys are expected from
    // four writes.
    store->SetInt("a", 2);
    const std::vector<PrefEntry> keys = store->Keys();
    ASSERT_EQ(keys.size(), 3u);
    // The order goes by byte value, which puts "C" before "a".
    EXPECT_EQ(keys[0].key, "C");
    EXPECT_TRUE(SameValue(keys[0].value, 0.25f));
    EXPECT_EQ(keys[1].key, "a");
    EXPECT_TRUE(SameValue(keys[1].value, std::int32_t{2}));
    EXPECT_EQ(keys[2].key, "b");
    EXPECT_TRUE(SameValue(keys[2].value, std::string("x")));
}

TEST_P(PrefsStore, CommittedTransactionAppliesEveryWrite) {
    store->SetInt("money", 500);
    store->SetInt("c3", 0);
    {
        PreferenceStore::Transaction tx(*store);
        store->SetInt("money", 200);
        store->SetInt("c2", 1);
        store->DeleteKey("c3");
        // Reads inside the transaction see its own writes.
        EXPECT_EQ(store->GetInt("money"), 200);
        EXPECT_TRUE(tx.Commit());
        // The first Commit has finished the transaction, so a second one reports failure. The
        // writes already applied stay, as the checks after the scope show.
        EXPECT_FALSE(tx.Commit());
    }
    EXPECT_EQ(store->GetInt("money"), 200);
    EXPECT_EQ(store->GetInt("c2"), 1);
    EXPECT_FALSE(store->HasKey("c3"));
}

// Whichever way the scope is left without Commit, the store looks as if it had never begun.
TEST_P(PrefsStore, TransactionLeftWithoutCommitChangesNothing) {
    // The first exit just reaches the closing brace. The second throws, and unwinding destroys tx
    // before the catch block runs. Both therefore rely on the destructor to roll back.
    const std::vector<std::pair<const char*, std::function<void()>>> exits = {
        {"end of scope", [] {}},
        {"exception", [] { throw std::runtime_error("purchase failed"); }},
    };
    for (const auto& [how, leave] : exits) {
        SCOPED_TRACE(how);
        // Both exits use the same store, so each round first sets its starting state again.
        store->SetInt("money", 500);
        store->SetString("israted", "no");
        store->DeleteKey("c2");
        try {
            PreferenceStore::Transaction tx(*store);
            store->SetInt("money", 200);
            store->SetInt("c2", 1);
            store->SetString("israted", "yes");
            // money has now been overwritten and then deleted, so the rollback must bring back
            // 500, not the intermediate 200.
            store->DeleteKey("money");
            leave();
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(store->GetInt("money"), 500);
        EXPECT_FALSE(store->HasKey("c2"));
        EXPECT_EQ(store->GetString("israted"), "no");
        // Only money and israted may remain, which also rules out stray entries left by the
        // rollback.
        EXPECT_EQ(store->Keys().size(), 2u);
    }
}

TEST_P(PrefsStore, InnerTransactionRollsBackAloneAndDependsOnTheOuter) {
    {
        PreferenceStore::Transaction outer(*store);
        store->SetInt("outer", 1);
        {
            // Ends without Commit, so only its own write is dropped; the outer transaction goes on
            // and can still commit.
            PreferenceStore::Transaction inner(*store);
            store->SetInt("inner.dropped", 1);
        }
        {
            PreferenceStore::Transaction inner(*store);
            store->SetInt("inner.kept", 1);
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_FALSE(store->HasKey("inner.dropped"));
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_TRUE(store->HasKey("outer"));
    EXPECT_TRUE(store->HasKey("inner.kept"));
    EXPECT_FALSE(store->HasKey("inner.dropped"));

    {
        PreferenceStore::Transaction outer(*store);
        store->SetInt("second.outer", 1);
        // Declared after outer in the same scope, so it is destroyed first, which keeps the
        // nesting in order.
        PreferenceStore::Transaction inner(*store);
        store->SetInt("second.inner", 1);
        // Committing an inner transaction only hands its writes to the outer one. As outer is
        // never committed, second.inner disappears with second.outer.
        EXPECT_TRUE(inner.Commit());
    }
    EXPECT_FALSE(store->HasKey("second.outer"));
    EXPECT_FALSE(store->HasKey("second.inner"));
    // Writes after the transactions are plain writes again.
    store->SetInt("after", 1);
    EXPECT_TRUE(store->HasKey("after"));
}

// Runs each TEST_P above once per backend, with a new fixture and so an empty store each time.
INSTANTIATE_TEST_SUITE_P(
    AllStores, PrefsStore,
    ::testing::Values(Backend{"Memory",
                              [](const TempDir&) -> std::unique_ptr<PreferenceStore> {
                                  return std::make_unique<MemoryPreferenceStore>();
                              }},
                      Backend{
                          "Sqlite",
                          [](const TempDir& dir) -> std::unique_ptr<PreferenceStore> {
                              auto store =
                                  std::make_unique<SqlitePreferenceStore>(dir / "prefs.sqlite3");
                              // A store that cannot use its file works in memory instead. The
                              // tests would then pass without touching SQLite, so the factory
                              // throws and the test fails.
                              if (!store->IsPersistent()) {
                                  throw std::runtime_error("the SQLite store fell back to memory");
                              }
                              return store;
                          }}),
    [](const ::testing::TestParamInfo<Backend>& paramInfo) {
        // The label becomes the end of the test's name, where GoogleTest accepts only letters,
        // digits and underscores. New backends need a unique name of that form.
        return std::string(paramInfo.param.name);
    });

}  // namespace
}  // namespace furrow
