// A whole game (splash, menu and the ten levels, played by the autoplay driver on a store in
// a folder) is killed just before each of its writes to the preference store in turn, one
// run per write. After each kill the store is opened again as the next start would open it,
// and what it holds must be a state the game could have had: the coins of exactly the levels
// it has unlocked, never a level paid with the next one still locked, never an unlock without
// its pay.
//
// Each run is a child process that stops with _exit at its write: no destructor runs, the
// SQLite connection is left open with its journal, as after a kill.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Autoplay.h"
#include "content/scenes/FrontendScenes.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/services/EngineServices.h"
#include "game/ads/AdvertSetup.h"
#include "game/level/Level_Manager.h"
#include "game/level/MissionDescription.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

const fs::path kLevels = fs::path(FURROW_SOURCE_DIR) / "content/levels";

// Exit codes of a run.
constexpr int kKilled = 42;
constexpr int kFinished = 43;
constexpr int kNotCompleted = 44;

// The write at which the running child stops (0: none), and the writes it has made so far.
int killAt = 0;
int writesSoFar = 0;

void CountWrite() {
    if (++writesSoFar == killAt) {
        _exit(kKilled);
    }
}

// The game as `furrow --headless --autoplay --data-dir DIR` plays it, in this process.
int PlayWholeGame(const fs::path& dataDir) {
    Log::SetQuiet(true);
    SqlitePreferenceStore store(PrefsFilePath(dataDir));
    Prefs::SetStore(&store);
    PreferenceStore::beforeWrite = CountWrite;
    Engine engine;
    InstallEngineServices(engine);
    StartAdverts(engine, AdBackend::NoFill);
    content::RegisterScenes(engine.scenes(), {}, kLevels);
    if (!engine.scenes().LoadSceneNow(content::kSplashScene)) {
        return kNotCompleted;
    }
    Autoplay driver(kLevels, std::nullopt);
    InputFeed& feed = InputSystem::Current()->feed();
    // Ten levels take some 50,000 frames; the limit only stops a run that hangs.
    for (int frame = 0; frame < 200'000; ++frame) {
        if (!driver.BeforeFrame(feed, test::kFrame)) {
            break;
        }
        engine.Step(test::kFrame);
    }
    const bool all = driver.Succeeded() && driver.reports().size() == Level_Manager::Total_Levels;
    return all ? kFinished : kNotCompleted;
}

// A child that plays the whole game and stops just before write `stopAt` (0: never). A run
// that is not stopped writes how many writes it made to `countFile`.
pid_t StartRun(const fs::path& dataDir, int stopAt, const fs::path& countFile = {}) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        killAt = stopAt;
        const int code = PlayWholeGame(dataDir);
        if (!countFile.empty()) {
            if (std::FILE* f = std::fopen(countFile.c_str(), "w")) {
                std::fprintf(f, "%d\n", writesSoFar);
                std::fclose(f);
            }
        }
        _exit(code);
    }
    return pid;
}

int ExitCodeOf(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// What a start after the kill finds, or why it is not a state the game could have had.
std::string CheckSavedState(const fs::path& dataDir) {
    SqlitePreferenceStore store(PrefsFilePath(dataDir));
    if (!store.IsPersistent() || !store.movedAsidePath().empty()) {
        return "the store did not open cleanly: " + store.problem();
    }
    const int unlocked = store.GetInt("unlockedlevel", 0);
    const std::optional<PrefValue> money = store.Find("money");
    if (unlocked < 0 || unlocked > Level_Manager::Total_Levels + 1) {
        return "unlockedlevel " + std::to_string(unlocked);
    }
    // Level L completed as the newest unlocks L + 2; before the first completion it is 0 or 1.
    const int completed = std::max(0, unlocked - 1);
    const int owed = std::accumulate(MissionDescription::paysInAll.begin(),
                                     MissionDescription::paysInAll.begin() + completed, 0);
    if (!money) {
        return completed == 0 ? std::string()
                              : "no money with unlockedlevel " + std::to_string(unlocked);
    }
    const auto* coins = std::get_if<std::int32_t>(&*money);
    if (!coins || *coins != owed) {
        std::ostringstream out;
        out << "money " << (coins ? std::to_string(*coins) : "of another kind")
            << " with unlockedlevel " << unlocked << " (" << completed << " levels completed pay "
            << owed << ")";
        return out.str();
    }
    return {};
}

class KillAtEveryWrite : public ::testing::Test {
protected:
    KillAtEveryWrite() {
        root = fs::temp_directory_path() / ("furrow-kills-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~KillAtEveryWrite() override { fs::remove_all(root); }

    fs::path root;
};

TEST_F(KillAtEveryWrite, EveryKillLeavesTheCoinsOfExactlyTheUnlockedLevels) {
    // A run that is never killed tells how many writes a whole game makes, and that it
    // completes every level.
    const fs::path whole = root / "whole";
    const fs::path countFile = root / "writes";
    ASSERT_EQ(ExitCodeOf(StartRun(whole, 0, countFile)), kFinished) << "the game plays to its end";
    EXPECT_EQ(CheckSavedState(whole), "");
    int writes = 0;
    if (std::FILE* f = std::fopen(countFile.c_str(), "r")) {
        EXPECT_EQ(std::fscanf(f, "%d", &writes), 1);
        std::fclose(f);
    }
    ASSERT_GT(writes, 0);

    const int parallel =
        static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 2u, 4u));
    std::map<pid_t, int> running;  // child -> the write it stops at
    std::map<int, std::string> bad;
    int tried = 0;
    int next = 1;
    while (!running.empty() || next <= writes) {
        while (next <= writes && static_cast<int>(running.size()) < parallel) {
            running.emplace(StartRun(root / std::to_string(next), next), next);
            ++next;
        }
        int status = 0;
        const pid_t pid = wait(&status);
        ASSERT_GT(pid, 0);
        const int at = running.at(pid);
        running.erase(pid);
        const fs::path dir = root / std::to_string(at);
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code == kKilled) {
            ++tried;
            const std::string problem = CheckSavedState(dir);
            if (!problem.empty()) {
                bad.emplace(at, problem);
            }
        } else {
            ADD_FAILURE() << "the run to write " << at << " ended with " << code
                          << " instead of stopping there";
        }
        fs::remove_all(dir);
    }

    std::ostringstream report;
    for (const auto& [at, problem] : bad) {
        report << "killed before write " << at << ": " << problem << "\n";
    }
    std::printf("[kills] %d write points tried, %zu left a state the game could not have had\n",
                tried, bad.size());
    EXPECT_EQ(tried, writes) << "every write point is tried";
    EXPECT_TRUE(bad.empty()) << report.str();
}

}  // namespace
}  // namespace furrow
