// An unreadable preference file is moved aside untouched, logged once, and replaced by a
// fresh empty one.

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <regex>

#include "engine/core/Log.h"
#include "engine/core/PlayerNotices.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace furrow {
namespace {

using testing::ListDir;
using testing::RawSql;
using testing::ReadFile;
using testing::SameBytes;
using testing::TempDir;
using testing::WriteFile;

// Opens a store over files broken in known ways and checks the directory, the log and the store's
// contents. A table of damages feeds one parameterised test: a damage writes the file, its bytes
// are copied, a store recovers from it, and a second store reopens the replacement. Two further
// tests cover side files and clashes between moved names. Recovery runs in the store's
// constructor, so bytes are read and logs captured before the store exists.
const std::regex kAsideName(R"(prefs\.sqlite3\.corrupt-\d{8}-\d{6}(-\d+)?)");

std::vector<std::string> AsideFiles(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const std::string& name : ListDir(dir)) {
        // The whole name has to match, so a moved journal, whose name ends in -wal or -shm, is not
        // counted as another moved file.
        if (std::regex_match(name, kAsideName)) {
            out.push_back(name);
        }
    }
    return out;
}

// A real store file spread over many pages, closed cleanly.
void WriteHealthyStore(const std::filesystem::path& file) {
    SqlitePreferenceStore store(file);
    // 400 values of 200 characters fill about twenty pages of 4096 bytes. The store closes at the
    // end of the function, before anything damages the file.
    for (int i = 0; i < 400; ++i) {
        store.SetString("key" + std::to_string(i),
                        std::string(200, static_cast<char>('a' + i % 26)));
    }
}

void Overwrite(const std::filesystem::path& file, std::size_t offset, const std::string& bytes) {
    std::string content = ReadFile(file);
    content.replace(offset, bytes.size(), bytes);
    WriteFile(file, content);
}

// Damages every third page after the first, past the page headers.
void ScribblePages(const std::filesystem::path& file) {
    const std::size_t size = std::filesystem::file_size(file);
    // In a 20-page file the offsets run 4096, 16384 and on to 65536; 77824 fails the strict
    // comparison, so the last page stays whole, like the first.
    for (std::size_t offset = 4096; offset + 4096 < size; offset += 3 * 4096) {
        // A leaf page's header takes 8 bytes, so the page keeps its type and cell count but loses
        // its cell pointers.
        Overwrite(file, offset + 8, std::string(512, '\x5a'));
    }
}

// apply has to leave a file at the path it is given. The name becomes part of the test's name, so
// it must be unique and made of letters, digits or underscores.
struct Damage {
    const char* name;
    std::function<void(const std::filesystem::path&)> apply;
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class SqlitePrefsRecovery : public ::testing::TestWithParam<Damage> {};

TEST_P(SqlitePrefsRecovery, MovesTheFileAsideAndStartsEmpty) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    GetParam().apply(file);
    const std::string original = ReadFile(file);
    ASSERT_FALSE(original.empty());
    const bool hadJournal = std::filesystem::exists(dir / "prefs.sqlite3-wal");
    const std::string originalJournal = ReadFile(dir / "prefs.sqlite3-wal");

    {
        // The capture has to exist before the store, whose constructor writes the log line. Both
        // end with this block, so the file is closed before it is opened again below.
        LogCapture log;
        SqlitePreferenceStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.Keys().empty());

        const std::vector<std::string> aside = AsideFiles(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(store.movedAsidePath(), dir / aside[0]);
        EXPECT_TRUE(SameBytes(ReadFile(dir / aside[0]), original));
        if (hadJournal) {
            EXPECT_TRUE(SameBytes(ReadFile(dir / (aside[0] + "-wal")), originalJournal));
        }

        const std::vector<std::string> lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the result is 0 or npos.
        EXPECT_EQ(lines[0].rfind("[prefs] '" + file.string() + "' is not a readable", 0), 0u)
            << lines[0];
        EXPECT_NE(lines[0].find(store.movedAsidePath().string()), std::string::npos) << lines[0];

        EXPECT_TRUE(store.SetInt("money", 0));
        EXPECT_TRUE(store.SetInt("unlockedlevel", 1));
    }

    // The fresh file is a sound one: reopening keeps its values and moves nothing.
    LogCapture log;
    SqlitePreferenceStore store(file);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(store.GetInt("unlockedlevel"), 1);
    EXPECT_EQ(store.Keys().size(), 2u);
    EXPECT_EQ(AsideFiles(dir.path()).size(), 1u);
    EXPECT_EQ(RawSql(file, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

INSTANTIATE_TEST_SUITE_P(
    Damages, SqlitePrefsRecovery,
    ::testing::Values(
        Damage{"Garbage",
               [](const std::filesystem::path& file) {
                   std::string text;
                   for (int i = 0; i < 200; ++i) {
                       text += "money=250\n";
                   }
                   WriteFile(file, text);
               }},
        Damage{"ZeroedHeader",
               [](const std::filesystem::path& file) {
                   WriteHealthyStore(file);
                   Overwrite(file, 0, std::string(100, '\0'));
               }},
        Damage{"Truncated",
               [](const std::filesystem::path& file) {
                   WriteHealthyStore(file);
                   // A file of 81,920 bytes would keep 41,060: ten whole pages and 100 bytes of
                   // the eleventh, while the header still counts twenty.
                   std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2 + 100);
               }},
        Damage{"ScribbledPages",
               [](const std::filesystem::path& file) {
                   WriteHealthyStore(file);
                   ScribblePages(file);
               }},
        // The journal still holds the latest pages; checking the file must not copy them in.
        Damage{"ScribbledPagesUnderALiveJournal",
               [](const std::filesystem::path& file) {
                   WriteHealthyStore(file);
                   sqlite3* db = nullptr;
                   sqlite3_open(file.c_str(), &db);
                   // Closing the last connection normally copies the journal into the database and
                   // deletes it; this switch keeps it on disk.
                   sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                   sqlite3_exec(db, "UPDATE prefs SET value = 'changed' WHERE key = 'key7'",
                                nullptr, nullptr, nullptr);
                   sqlite3_close(db);
                   ASSERT_GT(std::filesystem::file_size(file.string() + "-wal"), 0u);
                   ScribblePages(file);
               }},
        // SQLite calls these "unsupported file format"; such a file used to stay in place and
        // make every start run on memory.
        Damage{"UnsupportedSchemaFormat",
               [](const std::filesystem::path& file) {
                   WriteHealthyStore(file);
                   // The length is given because the literal holds zero bytes. It writes a
                   // big-endian 9 into the header's schema format number, where SQLite knows 1 to
                   // 4.
                   Overwrite(file, 44, std::string("\0\0\0\x09", 4));
               }},
        Damage{"UnsupportedReadVersion",
               [](const std::filesystem::path& file) {
                   WriteHealthyStore(file);
                   // Bytes 18 and 19 are the write and read versions. SQLite knows 1 and 2 and
                   // refuses a file with a higher read version.
                   Overwrite(file, 18, std::string("\x07\x07", 2));
               }},
        // SQLite reads the missing end of the last page as zeros and the check can pass.
        Damage{"LastPageCutShort",
               [](const std::filesystem::path& file) {
                   WriteHealthyStore(file);
                   // 81,920 bytes would become 81,820, which is no multiple of the page size, so
                   // the length alone gives the damage away.
                   std::filesystem::resize_file(file, std::filesystem::file_size(file) - 100);
               }},
        Damage{"ForeignTable",
               [](const std::filesystem::path& file) {
                   // This is a sound SQLite file, so an integrity check finds nothing; only the
                   // table's columns set it apart.
                   RawSql(file,
                          "CREATE TABLE prefs (name TEXT, data BLOB);"
                          "INSERT INTO prefs VALUES ('money', x'00ff');");
               }},
        Damage{"KeyNotUnique",
               [](const std::filesystem::path& file) {
                   // The columns fit here, but nothing makes key unique: money has two rows, 5 and
                   // 6, and a lookup has no single answer.
                   RawSql(file,
                          "CREATE TABLE prefs (key TEXT, kind TEXT, value);"
                          "INSERT INTO prefs VALUES ('money', 'int', 5), ('money', 'int', 6);");
               }}),
    [](const ::testing::TestParamInfo<Damage>& paramInfo) {
        return std::string(paramInfo.param.name);
    });

// A file cut to nothing or to a byte used to start a new game without a word; from 15 bytes
// up it was moved aside with a notice. Every length short of SQLite's header now is.
TEST(SqlitePrefsRecoveryFiles, AFileCutShorterThanAHeaderIsMovedAsideAndThePlayerTold) {
    for (const std::size_t length : {0u, 1u, 14u, 99u}) {
        SCOPED_TRACE(length);
        TempDir dir;
        const auto file = dir / "prefs.sqlite3";
        WriteFile(
            file,
            std::string("SQLite format 3\0", 16).substr(0, std::min<std::size_t>(length, 16)) +
                std::string(length > 16 ? length - 16 : 0, '\0'));
        ASSERT_EQ(std::filesystem::file_size(file), length);
        PlayerNotices::Clear();
        LogCapture log;
        SqlitePreferenceStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        ASSERT_EQ(AsideFiles(dir.path()).size(), 1u);
        EXPECT_EQ(std::filesystem::file_size(store.movedAsidePath()), length);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("only " + std::to_string(length)), std::string::npos)
            << log.Lines()[0];
        EXPECT_EQ(PlayerNotices::TakeAll().size(), 1u);
        EXPECT_TRUE(store.SetInt("money", 3));
    }
}

// A corrupt file's journal must go with it: left beside the fresh file it would be replayed
// into it.
TEST(SqlitePrefsRecoveryFiles, SideFilesTravelWithTheMovedFile) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    WriteFile(file, std::string(4096, '\x13'));
    WriteFile(dir / "prefs.sqlite3-wal", "wal bytes of the broken file");
    WriteFile(dir / "prefs.sqlite3-shm", "shm bytes of the broken file");

    SqlitePreferenceStore store(file);
    ASSERT_FALSE(store.movedAsidePath().empty());
    const std::string aside = store.movedAsidePath().string();
    EXPECT_TRUE(SameBytes(ReadFile(aside), std::string(4096, '\x13')));
    EXPECT_EQ(ReadFile(aside + "-wal"), "wal bytes of the broken file");
    // The -shm is only an index SQLite rebuilds from the -wal; it need not keep its bytes.
    EXPECT_TRUE(std::filesystem::exists(aside + "-shm"));
    // The fresh store may have side files of its own at these paths, so the check is on their
    // bytes and not on whether they exist.
    EXPECT_NE(ReadFile(dir / "prefs.sqlite3-shm"), "shm bytes of the broken file");
    EXPECT_NE(ReadFile(dir / "prefs.sqlite3-wal"), "wal bytes of the broken file");
    EXPECT_TRUE(store.SetInt("money", 5));
    EXPECT_EQ(store.GetInt("money"), 5);
}

std::string StampAt(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

// Repeated corruption never replaces an earlier moved-aside file, even one with the name the
// store would pick first.
TEST(SqlitePrefsRecoveryFiles, EarlierMovedFilesAreNeverReplaced) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    std::vector<std::string> decoys;
    const std::time_t now = std::time(nullptr);
    // One stamp per second for ten seconds from now, so the store's first choice is taken even if
    // the clock moves on. This works only while StampAt writes the store's own form of local time.
    for (int s = 0; s < 10; ++s) {
        decoys.push_back("prefs.sqlite3.corrupt-" + StampAt(now + s));
        WriteFile(dir / decoys.back(), "decoy " + std::to_string(s));
    }

    std::vector<std::filesystem::path> moved;
    for (int round = 0; round < 3; ++round) {
        // The round before left a fresh store at this path, closed by now; writing over it gives
        // the next store a broken file again.
        WriteFile(file, "broken file number " + std::to_string(round));
        LogCapture log;
        SqlitePreferenceStore store(file);
        EXPECT_EQ(log.Lines().size(), 1u);
        ASSERT_FALSE(store.movedAsidePath().empty());
        moved.push_back(store.movedAsidePath());
    }

    for (std::size_t s = 0; s < decoys.size(); ++s) {
        EXPECT_EQ(ReadFile(dir / decoys[s]), "decoy " + std::to_string(s));
    }
    // Two rounds sharing a name would leave the later text in both entries, so matching texts also
    // show separate files.
    for (std::size_t round = 0; round < moved.size(); ++round) {
        EXPECT_TRUE(std::regex_match(moved[round].filename().string(), kAsideName));
        EXPECT_EQ(ReadFile(moved[round]), "broken file number " + std::to_string(round));
    }
    EXPECT_EQ(AsideFiles(dir.path()).size(), decoys.size() + moved.size());
}

}  // namespace
}  // namespace furrow
