#pragma once
// A SQLite file layer for the preference tests, installed as the default one while the object
// lives. It passes everything to the system's layer and can, on the way, refuse writes as a
// full disk does, and record every write, truncation, sync and deletion of the store's files
// so that a test can rebuild what a disk would hold after a power cut at any point.

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace furrow::testing {

class TestVfs {
public:
    struct Op {
        enum class Kind { Write, Truncate, Sync, Delete };
        Kind kind;
        std::string file;         // the path as SQLite named it
        std::int64_t offset = 0;  // Write: where; Truncate: the new size
        std::string data;         // Write: the bytes
    };

    // How the writes not yet synced fare when the power goes.
    enum class Cut { DropUnsynced, KeepUnsynced, Tear };

    TestVfs();
    ~TestVfs();
    TestVfs(const TestVfs&) = delete;
    TestVfs& operator=(const TestVfs&) = delete;

    // While set, every write to a database, journal or WAL fails with this code (SQLITE_FULL,
    // say), and the journal's index cannot grow; 0 lets writes through.
    int failWrites = 0;
    // While set, the operations on the store's files are appended to ops().
    bool recording = false;

    const std::vector<Op>& ops() const { return _ops; }

    // The files as a disk would hold them after a power cut once the first `count` recorded
    // operations had run: synced bytes stay, the rest is dropped, kept or torn (each unsynced
    // write kept, dropped or cut to some of its 512-byte sectors, chosen by `random`). Keyed
    // by file name; a file that ends up absent is left out. The WAL index (-shm) lives in
    // memory and is never part of it.
    std::map<std::string, std::string> DiskAfterCut(std::size_t count, Cut cut,
                                                    std::mt19937& random) const;

    // For the file layer's callbacks.
    void Record(Op op);
    sqlite3_vfs* real() const { return _real; }

private:
    sqlite3_vfs _vfs{};
    sqlite3_vfs* _real = nullptr;
    std::vector<Op> _ops;
};

}  // namespace furrow::testing
