// A writer process is killed with SIGKILL while it writes; every write it had been told was
// stored must be there afterwards, and every transaction whole or absent.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace furrow {
namespace {

using testing::RawSql;
using testing::TempDir;

// Far more than a round ever reaches: the writer must still be writing when it is killed.
constexpr int kWritesPerRound = 1000000;

std::string Key(const char* prefix, int i) {
    return prefix + std::to_string(i);
}

// Runs in the forked child. Each step is a plain write and a two-key transaction; the number
// goes down the pipe only once both have been acknowledged.
[[noreturn]] void RunWriter(const std::filesystem::path& file, int first, int fd) {
    // Never outlive a parent that stopped listening.
    alarm(20);
    Log::SetQuiet(true);
    SqlitePreferenceStore store(file);
    if (!store.IsPersistent()) {
        _exit(2);
    }
    for (int i = first; i < first + kWritesPerRound; ++i) {
        if (!store.SetInt(Key("k", i), i)) {
            _exit(3);
        }
        PreferenceStore::Transaction tx(store);
        store.SetInt(Key("a", i), i);
        store.SetInt(Key("b", i), i);
        if (!tx.Commit()) {
            _exit(4);
        }
        const std::int32_t ack = i;
        if (write(fd, &ack, sizeof ack) != static_cast<ssize_t>(sizeof ack)) {
            _exit(5);
        }
    }
    _exit(0);
}

// Reads acknowledgements until EOF. Once `killAfter` have arrived the writer is killed after
// a further `delay`: killing at once would nearly always catch it just past an acknowledgement.
std::vector<std::int32_t> CollectAcks(pid_t writer, int fd, std::size_t killAfter,
                                      std::chrono::microseconds delay) {
    std::vector<std::int32_t> acks;
    std::string pending;
    bool killed = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return acks;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t used = 0;
        for (; used + sizeof(std::int32_t) <= pending.size(); used += sizeof(std::int32_t)) {
            std::int32_t ack;
            std::memcpy(&ack, pending.data() + used, sizeof ack);
            acks.push_back(ack);
        }
        pending.erase(0, used);
        if (!killed && acks.size() >= killAfter) {
            std::this_thread::sleep_for(delay);
            kill(writer, SIGKILL);
            killed = true;
        }
    }
    ADD_FAILURE() << "the writer neither finished nor died in time";
    kill(writer, SIGKILL);
    return acks;
}

TEST(SqlitePrefsCrash, AcknowledgedWritesSurviveSigkill) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    std::mt19937 random(20240611);
    std::vector<std::int32_t> allAcks;

    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int first = round * kWritesPerRound;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(fds[0]);
            RunWriter(file, first, fds[1]);
        }
        close(fds[1]);
        const std::size_t killAfter = std::uniform_int_distribution<std::size_t>(20, 400)(random);
        const std::chrono::microseconds delay(std::uniform_int_distribution<int>(0, 2000)(random));
        const std::vector<std::int32_t> acks = CollectAcks(writer, fds[0], killAfter, delay);
        close(fds[0]);

        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer was meant to die mid-loop, status " << status;
        ASSERT_GE(acks.size(), killAfter);
        allAcks.insert(allAcks.end(), acks.begin(), acks.end());

        // Reopened as the game would after the crash: nothing reported, everything there.
        LogCapture log;
        SqlitePreferenceStore store(file);
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_TRUE(log.Lines().empty());
        for (const std::int32_t i : allAcks) {
            ASSERT_EQ(store.GetInt(Key("k", i), -1), i) << "acknowledged write " << i << " lost";
            ASSERT_EQ(store.GetInt(Key("a", i), -1), i);
            ASSERT_EQ(store.GetInt(Key("b", i), -1), i);
        }
        // The write in flight when the kill landed may or may not be there, but never half.
        for (int i = first; i <= acks.back() + 1; ++i) {
            ASSERT_EQ(store.HasKey(Key("a", i)), store.HasKey(Key("b", i))) << "step " << i;
        }
        EXPECT_EQ(RawSql(file, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    }
}

}  // namespace
}  // namespace furrow
