// Saves the player can read but the game cannot write, journals that belong to another file,
// and what the player is told about each.

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <regex>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/PlayerNotices.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/Unprivileged.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace furrow {
namespace {

using testing::ListDir;
using testing::ReadFile;
using testing::SameBytes;
using testing::TempDir;
using testing::WriteFile;

namespace fs = std::filesystem;

// Builds saves on disk, makes them unwritable or puts a journal beside them, then opens
// SqlitePreferenceStore on the result and checks values, flags, log lines and player notices. A
// save is written inside a scope that closes its store first, so the raw bytes and the journal can
// be handled as plain files. Foreign journals come from a second database whose -wal file is
// copied next to the save under the save's name. PlayerNotices is shared by the whole process, so
// it is cleared before the store under test opens, since opening alone can post a notice.
void WriteProgress(const fs::path& file) {
    SqlitePreferenceStore store(file);
    store.SetInt("money", 250);
    store.SetInt("unlockedlevel", 4);
    store.SetString("israted", "yes");
}

// One combination of modes; the label becomes the test name suffix, so it must be unique and hold
// only letters, digits or underscores.
struct ReadOnlyCase {
    const char* label;
    fs::perms folder;
    fs::perms file;
};

class ReadOnlySave : public ::testing::TestWithParam<ReadOnlyCase> {};

// A read-only save used to open as an empty store: no coins, no unlocked levels.
TEST_P(ReadOnlySave, ShowsTheSavedProgressAndKeepsChangesForTheRun) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    WriteProgress(file);
    // Taken while the modes are still open; the comparison at the end proves that the SetInt
    // inside the run stayed in memory.
    const std::string before = ReadFile(file);
    fs::permissions(file, GetParam().file);
    fs::permissions(dir.path(), GetParam().folder);

    bool skipped = false;
    // Root ignores permission bits, so the checks have to run as an ordinary user. They report
    // through the returned string instead of EXPECT macros: an empty string means all of them
    // held.
    const std::string failure = testing::RunUnprivileged(
        [&]() -> std::string {
            PlayerNotices::Clear();
            LogCapture log;
            SqlitePreferenceStore store(file);
            std::string problems;
            // Adds to the list rather than stopping, so one run shows each check that failed.
            auto expect = [&](bool ok, const std::string& what) {
                if (!ok) {
                    problems += what + "; ";
                }
            };
            expect(store.IsReadOnly(), "not read-only");
            expect(!store.IsPersistent(), "claims to save");
            expect(store.GetInt("money", -1) == 250, "money lost");
            expect(store.GetInt("unlockedlevel", -1) == 4, "levels lost");
            expect(store.GetString("israted") == "yes", "string lost");
            expect(store.movedAsidePath().empty(), "moved a healthy file aside");
            // SetInt succeeds although IsPersistent is false: its result says the run holds the
            // value, not that the disk does.
            expect(store.SetInt("money", 300) && store.GetInt("money") == 300,
                   "changes are not kept for the run");
            // Flush also reports success on a read-only save, even with the changed money held
            // only in memory.
            expect(store.Flush(), "flush failed");
            const auto notices = PlayerNotices::TakeAll();
            expect(notices.size() == 1 && notices[0].find("will not be saved") != std::string::npos,
                   "the player was not told once");
            // A find result of 0 means the line starts with this text. The message argument is
            // built even when the check passes, so it needs its own test for an empty log before
            // it reads the first line.
            expect(log.Lines().size() == 1 &&
                       log.Lines()[0].find("[prefs] '" + file.string() + "' is read-only") == 0,
                   "the log does not say it once: " +
                       (log.Lines().empty() ? std::string("nothing") : log.Lines()[0]));
            return problems;
        },
        skipped);
    // Restored ahead of the skip and the assertions, so every way out of the test leaves a folder
    // whose entries can be deleted. Without write permission on the folder they could not be.
    fs::permissions(dir.path(), fs::perms::owner_all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    if (skipped) {
        GTEST_SKIP() << "running as root and cannot drop to an unprivileged user here";
    }
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(SameBytes(ReadFile(file), before)) << "the read-only file was changed";
    // Nothing moved aside; in a folder that can be written SQLite may leave an empty journal
    // and its index from reading.
    for (const std::string& name : ListDir(dir.path())) {
        // A -wal file passes only at zero bytes; one with content would mean that a write had been
        // attempted.
        EXPECT_TRUE(name == "prefs.sqlite3" || name == "prefs.sqlite3-shm" ||
                    (name == "prefs.sqlite3-wal" && fs::file_size(dir / name) == 0))
            << name;
    }
}

constexpr fs::perms kReadable =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kOpenFolder = fs::perms::all;
// Mode 0555. The execute bits let the file inside be reached, while the missing write bits stop
// SQLite from creating a journal or index next to it.
constexpr fs::perms kClosedFolder =
    kReadable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

// The cases separate the two obstacles: a 0444 file in an open folder, the same file in a closed
// one, and a 0644 file in a closed one. In the last the owner may write the file itself, yet the
// store must still count as read-only because nothing can be created beside it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOnlySave,
    ::testing::Values(ReadOnlyCase{"FileMode0444", kOpenFolder, kReadable},
                      ReadOnlyCase{"FolderReadOnly", kClosedFolder, kReadable},
                      ReadOnlyCase{"FolderReadOnlyFileWritableByItsOwner", kClosedFolder,
                                   kReadable | fs::perms::owner_write}),
    [](const ::testing::TestParamInfo<ReadOnlyCase>& paramInfo) { return paramInfo.param.label; });

// A journal from another database used to get the whole healthy save moved aside.
TEST(SqlitePrefsJournal, AForeignJournalIsMovedAsideAloneAndTheSaveKept) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    // Key count and value length set how many pages the table fills: 400 values of 200 characters
    // against 300 of 150 give two files whose pages do not line up.
    auto fill = [](const fs::path& f, int keys, std::size_t length) {
        SqlitePreferenceStore store(f);
        for (int i = 0; i < keys; ++i) {
            std::string key = "key";
            key += std::to_string(i);
            store.SetString(key, std::string(length, 'q'));
        }
    };
    WriteProgress(file);
    fill(file, 400, 200);
    const std::string saved = ReadFile(file);

    // Another store of a different shape, with a change still waiting in its journal: laid
    // over this file, its page makes the file read as malformed.
    const fs::path other = dir / "other.sqlite3";
    fill(other, 300, 150);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
        // The last connection to close normally copies the journal into the database and deletes
        // it. This setting leaves the -wal file behind with the update still in it.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 'x' WHERE key = 'key250'", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const std::string foreign = ReadFile(other.string() + "-wal");
    // With an empty journal the rest would pass without testing anything.
    ASSERT_GT(foreign.size(), 0u);
    // SQLite finds a journal by name alone, the database path plus "-wal", so this copy is what
    // the next open will meet.
    WriteFile(file.string() + "-wal", foreign);
    fs::remove(other);
    fs::remove(other.string() + "-wal");
    fs::remove(other.string() + "-shm");

    PlayerNotices::Clear();
    LogCapture log;
    {
        SqlitePreferenceStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.movedAsidePath().empty());
        EXPECT_EQ(store.GetInt("money"), 250);
        EXPECT_EQ(store.GetInt("unlockedlevel"), 4);
        // Shows that the store can still write once the foreign journal is out of the way; the
        // reopened store below must read 260.
        EXPECT_TRUE(store.SetInt("money", 260));
    }
    std::vector<std::string> stray;
    for (const std::string& name : ListDir(dir.path())) {
        // The whole name must match: eight digits, a dash, six digits, and optionally a further
        // dash and number, as in "prefs.sqlite3-wal.stray-20300102-030405-1".
        if (std::regex_match(name, std::regex(R"(prefs\.sqlite3-wal\.stray-\d{8}-\d{6}(-\d+)?)"))) {
            stray.push_back(name);
        }
    }
    ASSERT_EQ(stray.size(), 1u) << ::testing::PrintToString(log.Lines());
    // The journal is renamed with its bytes intact, not deleted, so its owner could still recover
    // it.
    EXPECT_TRUE(SameBytes(ReadFile(dir / stray[0]), foreign));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("does not belong to"), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find(stray[0]), std::string::npos) << log.Lines()[0];

    SqlitePreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("money"), 260);
    // Reads the main file without its journal, so it passes only if the new balance has been
    // copied into the database itself.
    EXPECT_NE(ReadFile(file), saved) << "the kept save takes new writes";
}

// Another database whose journal is complete on its own: laid beside a good save, SQLite
// replayed it without a complaint and all of the save's values were gone, silently.
struct StrayJournal {
    const char* label;
    bool saveFromAnEarlierBuild;  // the save carries no identity yet
    const char* otherSql;         // makes the other database, all of it still in its journal
};

// GoogleTest finds this overload by its name and argument type; otherwise a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const StrayJournal& c, std::ostream* out) {
    *out << c.label;
}

class SqlitePrefsStrayJournal : public ::testing::TestWithParam<StrayJournal> {};

TEST_P(SqlitePrefsStrayJournal, IsMovedAsideAndTheSaveKept) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    {
        SqlitePreferenceStore store(file);
        // Twenty numbered keys plus the three below make the 23 that the key count is checked
        // against later.
        for (int i = 0; i < 20; ++i) {
            std::string key = "k";  // not "k" + ...: GCC 12 warns of an overlap that is not there
            key += std::to_string(i);
            store.SetInt(key, i);
        }
        store.SetInt("money", 250);
        store.SetInt("unlockedlevel", 4);
        store.SetString("israted", "yes");
    }
    // RawSql returns text, so the number is compared in decimal: 0x46525257 is 1179800151, the
    // same id the first case gives its foreign database.
    EXPECT_EQ(testing::RawSql(file, "PRAGMA application_id"),
              std::vector<std::string>{std::to_string(0x46525257)});
    // Zero is SQLite's default for both fields, so the save looks like one that was never marked.
    if (GetParam().saveFromAnEarlierBuild) {
        testing::RawSql(file, "PRAGMA application_id = 0; PRAGMA user_version = 0");
    }
    const fs::path other = dir / "other.sqlite3";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // Must come before the case's SQL: a new database starts with a rollback journal, and its
        // tables would then go straight into the main file, leaving no -wal to copy.
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, GetParam().otherSql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    const std::string foreign = ReadFile(other.string() + "-wal");
    ASSERT_GT(foreign.size(), 0u);
    WriteFile(file.string() + "-wal", foreign);

    PlayerNotices::Clear();
    LogCapture log;
    {
        SqlitePreferenceStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.movedAsidePath().empty());
        EXPECT_EQ(store.GetInt("money"), 250);
        EXPECT_EQ(store.GetInt("unlockedlevel"), 4);
        // An exact count catches keys lost from the save as well as keys let in from the other
        // database.
        EXPECT_EQ(store.Keys().size(), 23u);
    }
    std::vector<std::string> stray;
    for (const std::string& name : ListDir(dir.path())) {
        if (std::regex_match(name, std::regex(R"(prefs\.sqlite3-wal\.stray-\d{8}-\d{6}(-\d+)?)"))) {
            stray.push_back(name);
        }
    }
    ASSERT_EQ(stray.size(), 1u) << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(SameBytes(ReadFile(dir / stray[0]), foreign));
    ASSERT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Lines());
    EXPECT_NE(log.Lines()[0].find("does not belong to"), std::string::npos) << log.Lines()[0];
    const auto notices = PlayerNotices::TakeAll();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(stray[0]), std::string::npos) << notices[0];

    // The save carries its identity from now on, and nothing of the other database.
    EXPECT_EQ(testing::RawSql(file, "PRAGMA application_id"),
              std::vector<std::string>{std::to_string(0x46525257)});
    // Read past the store's memory, after it closed: 250 on disk shows that the first case's 5 was
    // never replayed.
    EXPECT_EQ(testing::RawSql(file, "SELECT value FROM prefs WHERE key = 'money'"),
              std::vector<std::string>{"250"});
}

// The first case shares the game's application_id and table layout, so only its other user_version
// and its contents set it apart; matching the id alone must not be enough. The last pairs a
// foreign journal with an unmarked save, so a missing identity must not mean that just any journal
// is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqlitePrefsStrayJournal,
    ::testing::Values(
        StrayJournal{"AnotherStoreOfTheGame", false,
                     "PRAGMA application_id = 1179800151; PRAGMA user_version = 77;"
                     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL "
                     "CHECK (kind IN ('int', 'float', 'string')), value) WITHOUT ROWID;"
                     "INSERT INTO prefs VALUES ('money', 'int', 5), ('unlockedlevel', 'int', 1)"},
        StrayJournal{"AnotherProgramsDatabase", false,
                     "CREATE TABLE scores (name TEXT, points INTEGER);"
                     "INSERT INTO scores VALUES ('x', 1)"},
        StrayJournal{"AnotherProgramsDatabaseBesideAnEarlierSave", true,
                     "CREATE TABLE scores (name TEXT, points INTEGER);"
                     "INSERT INTO scores VALUES ('x', 1)"}),
    [](const ::testing::TestParamInfo<StrayJournal>& paramInfo) { return paramInfo.param.label; });

// A save written before stores carried an identity, with changes still in its own journal,
// loads them all and takes the identity.
TEST(SqlitePrefsJournal, AnEarlierSaveReplaysItsOwnJournal) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    WriteProgress(file);
    testing::RawSql(file, "PRAGMA application_id = 0; PRAGMA user_version = 0");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // No journal_mode is set here because WAL mode is stored in the file; the size check below
        // confirms the update went to the journal.
        ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 900 WHERE key = 'money'", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
    LogCapture log;
    PlayerNotices::Clear();
    {
        SqlitePreferenceStore store(file);
        // The main file still says 250, so 900 can only come from replaying the journal.
        EXPECT_EQ(store.GetInt("money"), 900);
        EXPECT_EQ(store.GetInt("unlockedlevel"), 4);
    }
    EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(PlayerNotices::Empty());
    EXPECT_EQ(testing::RawSql(file, "PRAGMA application_id"),
              std::vector<std::string>{std::to_string(0x46525257)});
    // Opening must replace the zeroed user_version too; the test fixes no value, only that it is
    // no longer 0.
    EXPECT_NE(testing::RawSql(file, "PRAGMA user_version"), std::vector<std::string>{"0"});
}

// The player hears about a save moved aside or progress that cannot be kept, once each.
TEST(SqlitePrefsNotices, ThePlayerIsToldOnce) {
    {
        TempDir dir;
        const fs::path file = dir / "prefs.sqlite3";
        // 8192 bytes of one repeated character have no SQLite header, so the file cannot be opened
        // as a database and is moved aside.
        WriteFile(file, std::string(8192, '\x42'));
        PlayerNotices::Clear();
        SqlitePreferenceStore store(file);
        const auto notices = PlayerNotices::TakeAll();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find(store.movedAsidePath().string()), std::string::npos)
            << notices[0];
    }
    {
        TempDir dir;
        // An ordinary file stands where the path needs a folder, so creating the store fails even
        // for root, which permission bits would not ensure.
        WriteFile(dir / "blocker", "x");
        PlayerNotices::Clear();
        SqlitePreferenceStore store(dir / "blocker" / "prefs.sqlite3");
        EXPECT_FALSE(store.IsPersistent());
        // Read-only is kept for a save that can be shown; here there is none, and the reason is in
        // problem() instead.
        EXPECT_FALSE(store.IsReadOnly());
        EXPECT_FALSE(store.problem().empty());
        const auto notices = PlayerNotices::TakeAll();
        ASSERT_EQ(notices.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(notices[0].rfind("Progress will not be saved: ", 0), 0u) << notices[0];
    }
    {
        TempDir dir;
        // The healthy case guards against a notice on every start.
        PlayerNotices::Clear();
        SqlitePreferenceStore store(dir / "prefs.sqlite3");
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.problem().empty());
        EXPECT_TRUE(PlayerNotices::Empty());
    }
}

}  // namespace
}  // namespace furrow
