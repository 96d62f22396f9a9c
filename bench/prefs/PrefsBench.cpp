// The cost of one preference write (committed, WAL, synchronous=NORMAL) and one read (from
// the store's memory), on a real file in a scratch folder.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace furrow {
namespace {

// Owns a new temporary folder and the settings store inside it, so each benchmark run starts with
// no keys from an earlier one.
class ScratchStore {
public:
    ScratchStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "furrow-bench-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and pattern
        // holds the real folder name only after it succeeds.
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("mkdtemp failed");
        }
        _dir = pattern;
        _store = std::make_unique<SqlitePreferenceStore>(_dir / "prefs.sqlite3");
    }
    ~ScratchStore() {
        // The store is destroyed before its folder is removed, so the file is no longer in use;
        // the error_code overload keeps a failed removal from throwing out of the destructor.
        _store.reset();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    SqlitePreferenceStore& store() { return *_store; }

private:
    std::filesystem::path _dir;
    std::unique_ptr<SqlitePreferenceStore> _store;
};

void BM_PrefsWrite(benchmark::State& state) {
    Log::SetQuiet(true);
    ScratchStore scratch;
    if (!scratch.store().IsPersistent()) {
        state.SkipWithError("no writable scratch folder");
        return;
    }
    std::int32_t money = 0;
    for (auto _ : state) {
        // Counting up from 1 means no write repeats the value already stored.
        benchmark::DoNotOptimize(scratch.store().SetInt("money", ++money));
    }
}
BENCHMARK(BM_PrefsWrite);

void BM_PrefsRead(benchmark::State& state) {
    Log::SetQuiet(true);
    ScratchStore scratch;
    // With "money" added below, the timed lookup searches among 31 keys.
    for (int i = 0; i < 30; ++i) {
        scratch.store().SetInt("key" + std::to_string(i), i);
    }
    scratch.store().SetInt("money", 250);
    // Taken after the setup writes, so their steps stay out of the per-read average.
    const std::uint64_t steps = scratch.store().SqliteSteps();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scratch.store().GetInt("money"));
    }
    // Reads come from memory: a read that reaches SQLite shows here.
    state.counters["sqlite_steps_per_read"] =
        benchmark::Counter(static_cast<double>(scratch.store().SqliteSteps() - steps),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PrefsRead);

}  // namespace
}  // namespace furrow
