// The SQLite store's own promises: what is on disk, what survives a reopen, where the file
// goes and what happens when it cannot be used.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace furrow {
namespace {

using testing::ListDir;
using testing::RawSql;
using testing::ReadFile;
using testing::TempDir;

// The inner scope closes the first store before the second one opens the same file, so the values
// read at the end can only have come from disk. Three kinds of write are covered: plain ones, one
// in a committed transaction and one in a transaction that never commits.
TEST(SqlitePrefs, ValuesSurviveReopening) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    {
        SqlitePreferenceStore store(file);
        store.SetInt("money", 250);
        store.SetFloat("Sound", 0.5f);
        store.SetString("israted", "yes");
        store.SetInt("deleted", 1);
        store.DeleteKey("deleted");
        {
            PreferenceStore::Transaction tx(store);
            store.SetInt("c2", 1);
            tx.Commit();
        }
        {
            // This transaction leaves its scope without Commit, so its write must be undone: c3 is
            // absent after the reopen while c2 is there.
            PreferenceStore::Transaction tx(store);
            store.SetInt("c3", 1);
        }
    }
    // The capture has to exist before the store does, or messages logged while opening would be
    // missed. An ordinary reopen logs nothing.
    LogCapture log;
    SqlitePreferenceStore store(file);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("money"), 250);
    EXPECT_EQ(store.GetFloat("Sound"), 0.5f);
    EXPECT_EQ(store.GetString("israted"), "yes");
    EXPECT_EQ(store.GetInt("c2"), 1);
    EXPECT_FALSE(store.HasKey("c3"));
    EXPECT_FALSE(store.HasKey("deleted"));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(store.movedAsidePath().empty());
}

// Another program (or a person with the sqlite3 shell) must find the documented layout.
TEST(SqlitePrefs, FileHoldsOneTableInWalMode) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    SqlitePreferenceStore store(file);
    store.SetInt("money", 250);
    store.SetFloat("Sound", 0.5f);
    store.SetString("israted", "yes");

    // WAL mode is recorded in the database file itself, so a separate connection reports it too.
    EXPECT_EQ(RawSql(file, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(RawSql(file, "SELECT name FROM sqlite_schema WHERE type = 'table'"),
              std::vector<std::string>{"prefs"});
    // typeof shows how SQLite really stored the value, so both the kind label and the storage
    // class are pinned. The order is bytewise: capital S sorts before the lowercase i and m.
    EXPECT_EQ(RawSql(file,
                     "SELECT key || ' ' || kind || ' ' || typeof(value) || ' ' || value "
                     "FROM prefs ORDER BY key"),
              (std::vector<std::string>{"Sound float real 0.5", "israted string text yes",
                                        "money int integer 250"}));
}

// An acknowledged write is committed by the time Set* returns: a second connection sees it
// while the store is still open, with no Flush.
TEST(SqlitePrefs, EveryWriteIsCommittedAtOnce) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    SqlitePreferenceStore store(file);
    store.SetInt("money", 1);
    EXPECT_EQ(RawSql(file, "SELECT value FROM prefs WHERE key = 'money'"),
              std::vector<std::string>{"1"});
    {
        PreferenceStore::Transaction tx(store);
        store.SetInt("money", 2);
        // The other connection still reads the last committed value, 1, because a WAL reader sees
        // neither uncommitted changes nor a block from the writer. After Commit the same query
        // gives 2.
        EXPECT_EQ(RawSql(file, "SELECT value FROM prefs WHERE key = 'money'"),
                  std::vector<std::string>{"1"});
        tx.Commit();
    }
    EXPECT_EQ(RawSql(file, "SELECT value FROM prefs WHERE key = 'money'"),
              std::vector<std::string>{"2"});
}

// Earlier builds wrote a NaN float as NULL and read it back as NaN, which passed every
// clamp: a steering sensitivity of NaN made every level unwinnable. It reads as unset.
TEST(SqlitePrefs, AFloatWithoutANumberReadsAsUnset) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    {
        // Opening a store first creates the table that the raw insert needs. MasterVolume is the
        // sound row that must stay readable next to the bad ones.
        SqlitePreferenceStore store(file);
        store.SetFloat("MasterVolume", 0.5f);
    }
    // The three rows fail in different ways: NULL holds no number, 9e999 is too large for a double
    // and becomes infinity, and 1e300 is a finite double but far beyond the largest float, about
    // 3.4e38.
    RawSql(file,
           "INSERT INTO prefs VALUES ('SteeringSensitivity', 'float', NULL),"
           "('Sound', 'float', 9e999), ('Far', 'float', 1e300)");
    LogCapture log;
    SqlitePreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("SteeringSensitivity"));
    EXPECT_EQ(store.GetFloat("SteeringSensitivity", 1.0f), 1.0f);
    EXPECT_FALSE(store.HasKey("Sound"));
    EXPECT_FALSE(store.HasKey("Far"));
    EXPECT_EQ(store.GetFloat("MasterVolume"), 0.5f);
    // One line per bad row. SteeringSensitivity is asked for twice above, yet the total stays at
    // three, so a row is not reported again on each lookup.
    EXPECT_EQ(log.Lines().size(), 3u) << ::testing::PrintToString(log.Lines());
}

// After Flush the main file alone carries everything, so copying just it loses nothing.
TEST(SqlitePrefs, FlushMovesTheJournalIntoTheMainFile) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    SqlitePreferenceStore store(file);
    // Outside a transaction each SetInt is a commit of its own and goes to the WAL. The assertion
    // after the loop proves there is something to move; without it, the later check for an empty
    // WAL could pass for nothing.
    for (int i = 0; i < 50; ++i) {
        store.SetInt(std::to_string(i), i);
    }
    ASSERT_GT(std::filesystem::file_size(dir / "prefs.sqlite3-wal"), 0u);
    ASSERT_TRUE(store.Flush());
    // A checkpoint can leave the WAL at its old length for reuse, so a size of zero shows that
    // Flush also truncates it.
    EXPECT_EQ(std::filesystem::file_size(dir / "prefs.sqlite3-wal"), 0u);

    const auto copy = dir / "copy.sqlite3";
    std::filesystem::copy_file(file, copy);
    EXPECT_EQ(RawSql(copy, "SELECT count(*) FROM prefs"), std::vector<std::string>{"50"});

    // Asked for inside a transaction, the flush happens as the transaction ends.
    {
        PreferenceStore::Transaction tx(store);
        store.SetInt("money", 10);
        store.SetInt("c2", 1);
        // SQLite cannot checkpoint while this connection's write transaction is open, so true here
        // means the request was accepted. The empty WAL after the scope shows that it was carried
        // out.
        EXPECT_TRUE(store.Flush());
        tx.Commit();
    }
    EXPECT_EQ(std::filesystem::file_size(dir / "prefs.sqlite3-wal"), 0u);
    const auto secondCopy = dir / "copy2.sqlite3";
    std::filesystem::copy_file(file, secondCopy);
    // The keys "0" to "49" from the loop plus the new "money" and "c2" make 52.
    EXPECT_EQ(RawSql(secondCopy, "SELECT count(*) FROM prefs"), std::vector<std::string>{"52"});
}

// Three folder levels are missing at first. The second store opens the same path with the folders
// already there, which must work as well.
TEST(SqlitePrefs, MissingFoldersAreCreated) {
    TempDir dir;
    const auto file = dir / "a" / "b" / "furrow" / "prefs.sqlite3";
    {
        SqlitePreferenceStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("unlockedlevel", 1);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    SqlitePreferenceStore store(file);
    EXPECT_EQ(store.GetInt("unlockedlevel"), 1);
}

// When no file can be used the game still runs on memory, and says so once.
TEST(SqlitePrefs, UnusableLocationFallsBackToMemory) {
    struct Case {
        const char* name;
        std::function<std::filesystem::path(const TempDir&)> prepare;
        const char* logged;
    };
    const Case cases[] = {
        {"folder cannot be created",
         [](const TempDir& dir) {
             // A plain file stands where a parent folder is needed, so creating the folders fails
             // before SQLite is asked to open anything.
             testing::WriteFile(dir / "blocker", "a file where a folder should be");
             return dir / "blocker" / "furrow" / "prefs.sqlite3";
         },
         "cannot create the data folder"},
        {"file is a folder",
         [](const TempDir& dir) {
             // Here the parent folder is fine but the database path is itself a folder, so the
             // failure comes later, at opening, and has a different message.
             std::filesystem::create_directories(dir / "prefs.sqlite3" / "inside");
             return dir / "prefs.sqlite3";
         },
         "cannot use"},
        {"no data folder", [](const TempDir&) { return std::filesystem::path(); },
         "no data folder is known"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::filesystem::path file = c.prepare(dir);
        // Listed after the case has set up its obstacle and before the store runs, so the
        // comparison at the end of the loop shows that the store added and removed nothing.
        const std::vector<std::string> before = ListDir(dir.path());
        LogCapture log;
        SqlitePreferenceStore store(file);
        EXPECT_FALSE(store.IsPersistent());
        const std::vector<std::string> lines = log.Lines();
        // This must stop the test on failure, since the next line reads the first element.
        ASSERT_EQ(lines.size(), 1u);
        const std::string& line = lines[0];
        // With a start position of 0, rfind can match only at the very beginning, which makes this
        // a prefix check.
        EXPECT_EQ(line.rfind("[prefs] ", 0), 0u) << line;
        EXPECT_NE(line.find(c.logged), std::string::npos) << line;
        EXPECT_NE(line.find("kept in memory"), std::string::npos) << line;

        EXPECT_TRUE(store.SetInt("money", 40));
        EXPECT_EQ(store.GetInt("money"), 40);
        // Transactions keep working on the memory fallback: Commit succeeds and 10 replaces 40.
        // Flush reports success too, though there is no file to write.
        PreferenceStore::Transaction tx(store);
        store.SetInt("money", 10);
        EXPECT_TRUE(tx.Commit());
        EXPECT_EQ(store.GetInt("money"), 10);
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(ListDir(dir.path()), before);
    }
}

// A file another process holds locked is healthy: it must be left exactly where it is.
TEST(SqlitePrefs, LockedFileIsNotMovedAside) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    {
        SqlitePreferenceStore store(file);
        store.SetInt("money", 900);
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    // The open exclusive transaction keeps every other connection out until the COMMIT below. The
    // UPDATE assigns the value to itself, so the lock is backed by a real write while money stays
    // 900.
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                           "UPDATE prefs SET value = value WHERE key = 'money';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        LogCapture log;
        SqlitePreferenceStore store(file);
        // The store gives up on the file and runs on memory, with one log line, but an empty
        // movedAsidePath shows that it did not take the lock for corruption.
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(store.movedAsidePath().empty());
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    // Ending the transaction and closing the last connection lets SQLite fold in and remove the
    // WAL, so the listing below holds the main file alone.
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"prefs.sqlite3"});
    SqlitePreferenceStore store(file);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("money"), 900);
}

}  // namespace
}  // namespace furrow
