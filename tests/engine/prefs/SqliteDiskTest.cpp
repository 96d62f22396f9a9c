// The store on a disk that fills up, and after power cuts at every point of a game's writes.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/PlayerNotices.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"
#include "tests/engine/prefs/TestVfs.h"

namespace furrow {
namespace {

using testing::RawSql;
using testing::TempDir;
using testing::TestVfs;
using testing::WriteFile;

namespace fs = std::filesystem;

using State = std::map<std::string, std::string>;

// Every key with its kind and value as a third program reads them from the file.
State FileState(const fs::path& file) {
    State state;
    for (const std::string& row :
         RawSql(file, "SELECT key || '=' || kind || ':' || value FROM prefs")) {
        const std::size_t eq = row.find('=');
        state[row.substr(0, eq)] = row.substr(eq + 1);
    }
    return state;
}

State StoreState(const PreferenceStore& store) {
    State state;
    for (const PrefEntry& e : store.Keys()) {
        std::string text;
        if (const auto* i = std::get_if<std::int32_t>(&e.value)) {
            text = "int:" + std::to_string(*i);
        } else if (const auto* f = std::get_if<float>(&e.value)) {
            text = "float:" + std::to_string(*f);
        } else {
            text = "string:" + std::get<std::string>(e.value);
        }
        state[e.key] = text;
    }
    return state;
}

// A first start on a full disk used to leave every level locked: the defaults could not be
// written and read back as absent, and the player was told nothing.
TEST(SqlitePrefsFullDisk, AFirstStartPlaysOnFromMemoryAndSavesOnceTheDiskHasRoom) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    TestVfs vfs;
    vfs.failWrites = SQLITE_FULL;
    PlayerNotices::Clear();
    LogCapture log;

    SqlitePreferenceStore store(file);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_FALSE(fs::exists(file)) << "an empty file left behind reads as a save cut short";
    EXPECT_TRUE(store.SetInt("money", 0));
    EXPECT_TRUE(store.SetInt("unlockedlevel", 1));
    {
        PreferenceStore::Transaction pay(store);
        store.SetInt("money", 900);
        store.SetInt("unlockedlevel", 2);
        EXPECT_TRUE(pay.Commit());
    }
    EXPECT_EQ(store.GetInt("money"), 900);
    EXPECT_EQ(store.GetInt("unlockedlevel"), 2);
    const auto notices = PlayerNotices::TakeAll();
    ASSERT_EQ(notices.size(), 1u) << ::testing::PrintToString(notices);
    EXPECT_NE(notices[0].find("the disk is full"), std::string::npos) << notices[0];
    ASSERT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Lines());

    // Room again: the next write saves everything the run holds.
    vfs.failWrites = 0;
    EXPECT_TRUE(store.SetInt("rateus", 1));
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(FileState(file),
              (State{{"money", "int:900"}, {"rateus", "int:1"}, {"unlockedlevel", "int:2"}}));
    EXPECT_TRUE(PlayerNotices::Empty());
}

// Coins earned after the disk filled were never credited: the write failed and the next
// read gave the old balance.
TEST(SqlitePrefsFullDisk, CoinsEarnedOnAFullDiskAreHeldAndSavedTogetherLater) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    TestVfs vfs;
    SqlitePreferenceStore store(file);
    store.SetInt("money", 100);
    store.SetInt("unlockedlevel", 3);
    store.SetInt("c3", 0);
    store.SetInt("w1", 1);
    PlayerNotices::Clear();

    vfs.failWrites = SQLITE_FULL;
    {
        LogCapture log;
        EXPECT_TRUE(store.SetInt("money", 1000));
        EXPECT_EQ(store.GetInt("money"), 1000);
        EXPECT_TRUE(store.HasUnsavedChanges());
        // A purchase on the full disk: both writes held, as one.
        PreferenceStore::Transaction buy(store);
        store.SetInt("money", 700);
        store.SetInt("c3", 1);
        EXPECT_TRUE(buy.Commit());
        // A transaction left without commit still rolls back in memory.
        {
            PreferenceStore::Transaction abandoned(store);
            store.SetInt("money", 5);
            store.DeleteKey("w1");
        }
        EXPECT_EQ(store.GetInt("money"), 700);
        EXPECT_EQ(store.GetInt("c3"), 1);
        EXPECT_TRUE(store.DeleteKey("w1"));
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Lines());
    }
    EXPECT_EQ(PlayerNotices::TakeAll().size(), 1u);
    // The file still holds the last state it took whole.
    EXPECT_EQ(
        FileState(file),
        (State{
            {"c3", "int:0"}, {"money", "int:100"}, {"unlockedlevel", "int:3"}, {"w1", "int:1"}}));

    vfs.failWrites = 0;
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasUnsavedChanges());
    const State saved = {{"c3", "int:1"}, {"money", "int:700"}, {"unlockedlevel", "int:3"}};
    EXPECT_EQ(FileState(file), saved);
    SqlitePreferenceStore reopened(file);
    EXPECT_EQ(StoreState(reopened), saved);

    // A disk that fills again is told again.
    vfs.failWrites = SQLITE_IOERR_WRITE;
    EXPECT_TRUE(store.SetInt("money", 800));
    const auto notices = PlayerNotices::TakeAll();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("the disk reported an error"), std::string::npos) << notices[0];
}

// A save on a disk that had filled since the last run opened as an empty store: no coins,
// every level locked for the run, and even --dump-prefs could not read it.
TEST(SqlitePrefsFullDisk, ASaveOnADiskFullAtStartIsShownAndSavedLater) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    TestVfs vfs;
    {
        SqlitePreferenceStore store(file);
        store.SetInt("money", 4321);
        store.SetInt("unlockedlevel", 6);
        store.SetInt("c2", 1);
    }
    vfs.failWrites = SQLITE_FULL;
    PlayerNotices::Clear();
    SqlitePreferenceStore store(file);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.HoldsTheSave());
    EXPECT_EQ(store.GetInt("money"), 4321);
    EXPECT_EQ(store.GetInt("unlockedlevel"), 6);
    const auto notices = PlayerNotices::TakeAll();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].rfind("Progress cannot be saved just now", 0), 0u) << notices[0];
    EXPECT_TRUE(store.SetInt("money", 5000));
    EXPECT_TRUE(store.DeleteKey("c2"));

    vfs.failWrites = 0;
    EXPECT_EQ(FileState(file).at("money"), "int:4321") << "the save was changed on a full disk";
    EXPECT_TRUE(store.SetInt("rateus", 2));
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(FileState(file),
              (State{{"money", "int:5000"}, {"rateus", "int:2"}, {"unlockedlevel", "int:6"}}));
}

// Reading settings every frame cost five SQLite statements a frame; they come from memory.
TEST(SqlitePrefsMemory, ReadsNeverReachTheFile) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    {
        SqlitePreferenceStore store(file);
        store.SetFloat("Sound", 0.5f);
        store.SetInt("controlUsed", 1);
    }
    SqlitePreferenceStore store(file);
    const std::uint64_t opened = store.SqliteSteps();
    for (int frame = 0; frame < 1000; ++frame) {
        ASSERT_EQ(store.GetFloat("Sound", 1.0f), 0.5f);
        ASSERT_EQ(store.GetInt("controlUsed"), 1);
        ASSERT_FALSE(store.HasKey("absent"));
    }
    EXPECT_EQ(store.SqliteSteps(), opened);
    // A write goes through at once, and reads see it.
    store.SetInt("controlUsed", 0);
    EXPECT_EQ(store.SqliteSteps(), opened + 1);
    EXPECT_EQ(FileState(file).at("controlUsed"), "int:0");
    EXPECT_EQ(store.GetInt("controlUsed", 5), 0);
}

// One game's writes, as the ten-level autoplay makes them: the first-run defaults and the
// settings, each level's pay and unlock in one transaction, the rate-us count, a purchase
// (flushed), and a second start half way.
struct Game {
    std::vector<State> states;          // after each step
    std::vector<std::size_t> opsAfter;  // recorded operations once the step had returned
    std::vector<bool> durable;          // the step's commit was synced
};

Game PlayAGame(const fs::path& file, TestVfs& vfs) {
    Game game;
    State state;
    // Every step is one commit, and a commit is synced before it returns.
    auto step = [&](bool durable = true) {
        game.states.push_back(state);
        game.opsAfter.push_back(vfs.ops().size());
        game.durable.push_back(durable);
    };
    auto store = std::make_unique<SqlitePreferenceStore>(file);
    step();
    auto set = [&](const std::string& key, int value) {
        store->SetInt(key, value);
        state[key] = "int:" + std::to_string(value);
        step();
    };
    for (const char* key : {"money", "c1", "soundStatus", "controlUsed", "rateus"}) {
        set(key, std::string(key) == "c1" ? 1 : 0);
    }
    set("unlockedlevel", 1);
    store->SetString("israted", "no");
    state["israted"] = "string:no";
    step();
    store->SetFloat("SteeringSensitivity", 1.25f);
    state["SteeringSensitivity"] = "float:" + std::to_string(1.25f);
    step();
    const int pay[] = {900, 1000, 1100, 1200, 1200, 1600, 1200, 900, 1000, 2100};
    int money = 0;
    for (int level = 1; level <= 10; ++level) {
        money += pay[level - 1];
        {
            PreferenceStore::Transaction tx(*store);
            store->SetInt("money", money);
            store->SetInt("unlockedlevel", level + 1);
            tx.Commit();
        }
        state["money"] = "int:" + std::to_string(money);
        state["unlockedlevel"] = "int:" + std::to_string(level + 1);
        step();
        set("rateus", level);
        if (level == 3) {
            PreferenceStore::Transaction buy(*store);
            money -= 1500;
            store->SetInt("money", money);
            store->SetInt("c2", 1);
            buy.Commit();
            state["money"] = "int:" + std::to_string(money);
            state["c2"] = "int:1";
            step();
            store->Flush();
            step(true);
        }
        if (level == 5) {
            store.reset();
            step(true);
            store = std::make_unique<SqlitePreferenceStore>(file);
            step();
        }
    }
    store.reset();
    step(true);
    return game;
}

// A SIGKILL leaves the page cache in place; only a power cut shows what reaches the disk.
// Cut at every recorded write, sync and truncation of a whole game, with the unsynced writes
// dropped, kept or torn: the store must open cleanly every time, in a state the game had,
// and never lose a commit that had returned (the state is the last committed step's, or the
// one whose commit was under way).
TEST(SqlitePrefsPowerCut, EveryCutOfAGameOpensCleanlyAndLosesNoCommit) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    Game game;
    std::size_t totalOps = 0;
    std::vector<TestVfs::Op> ops;
    {
        TestVfs vfs;
        vfs.recording = true;
        game = PlayAGame(file, vfs);
        totalOps = vfs.ops().size();
        ASSERT_GT(totalOps, 50u) << "the game made too few writes to be a fair test";

        const int variants = std::max<int>(3, static_cast<int>(1200 / totalOps) + 1);
        std::mt19937 random(20270103);
        int tried = 0;
        int lost = 0;
        for (std::size_t cut = 0; cut <= totalOps; ++cut) {
            // The steps that may show: from the last synced one to the one under way.
            std::size_t done = 0;
            std::size_t synced = 0;
            bool anySynced = false;
            for (std::size_t s = 0; s < game.states.size(); ++s) {
                if (game.opsAfter[s] <= cut) {
                    done = s;
                    if (game.durable[s]) {
                        synced = s;
                        anySynced = true;
                    }
                }
            }
            for (int v = 0; v < variants; ++v) {
                const auto how = v == 0   ? TestVfs::Cut::DropUnsynced
                                 : v == 1 ? TestVfs::Cut::KeepUnsynced
                                          : TestVfs::Cut::Tear;
                const auto disk = vfs.DiskAfterCut(cut, how, random);
                TempDir after;
                for (const auto& [name, bytes] : disk) {
                    WriteFile(after / name, bytes);
                }
                ++tried;
                vfs.recording = false;
                LogCapture log;
                SqlitePreferenceStore reopened(after / "prefs.sqlite3");
                const State got = StoreState(reopened);
                bool matches = false;
                const std::size_t first = anySynced ? synced : 0;
                for (std::size_t s = first; s <= std::min(done + 1, game.states.size() - 1); ++s) {
                    matches = matches || got == game.states[s];
                }
                if (!anySynced && got.empty()) {
                    matches = true;  // nothing had reached the disk yet
                }
                // Before the first commit a cut can leave the new file with a torn first page;
                // it holds nothing, and is moved aside like any file cut short.
                const bool tornBeforeAnyCommit =
                    !anySynced && got.empty() && !reopened.movedAsidePath().empty();
                const bool clean = reopened.IsPersistent() &&
                                   (reopened.movedAsidePath().empty() || tornBeforeAnyCommit) &&
                                   (log.Lines().empty() || tornBeforeAnyCommit);
                if (!matches || !clean) {
                    ++lost;
                    ADD_FAILURE() << "cut after " << cut << " of " << totalOps
                                  << " operations, variant " << v << ": " << got.size()
                                  << " keys, money "
                                  << (got.contains("money") ? got.at("money") : "-")
                                  << (clean ? "" : ", not opened cleanly: ")
                                  << ::testing::PrintToString(log.Lines());
                }
            }
        }
        std::printf("power cuts: %d tried, %d lost, over %zu operations\n", tried, lost, totalOps);
        EXPECT_EQ(lost, 0);
    }
}

}  // namespace
}  // namespace furrow
