/*
 * Puts a recording layer between SQLite and its default VFS, so a test can make writes fail or
 * work out what the disk would hold had the power been cut at a chosen point. Constructing a
 * TestVfs makes it the default; Open then hands SQLite a File whose methods forward to the real
 * file and pass successful writes, truncates, syncs and deletes to Record. DiskAfterCut replays
 * the first part of that log in memory, without touching the real files. The file methods reach
 * the instance through one global pointer, so only one may exist, and it must outlive the
 * databases opened through it.
 */
#include "tests/engine/prefs/TestVfs.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <stdexcept>

namespace furrow::testing {
namespace {

// SQLite passes file methods nothing but the file, so they find failWrites and Record through this
// pointer.
TestVfs* installed = nullptr;

// SQLite allocates szOsFile raw bytes per open file and sees them as a sqlite3_file, so base must
// stay the first member. The real VFS's own file object lies directly behind this struct, which is
// where real() points.
struct File {
    sqlite3_file base;
    // A pointer because no constructor runs on SQLite's raw memory; Open allocates the string and
    // Close frees it.
    std::string* name;
    bool tracked;  // a database, journal or WAL: the files whose bytes matter after a cut
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* AsFile(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}

// The name is freed whatever the real close returns, because SQLite does not close the same file
// twice.
int Close(sqlite3_file* f) {
    File* file = AsFile(f);
    const int rc = file->real()->pMethods ? file->real()->pMethods->xClose(file->real()) : 0;
    delete file->name;
    return rc;
}

int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return AsFile(f)->real()->pMethods->xRead(AsFile(f)->real(), out, amount, offset);
}

int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    File* file = AsFile(f);
    // A non-zero failWrites goes back to SQLite as the result code before the real file is
    // touched, so neither the disk nor the log changes. Untracked files, such as temporary ones,
    // keep working.
    if (file->tracked && installed->failWrites != 0) {
        return installed->failWrites;
    }
    const int rc = file->real()->pMethods->xWrite(file->real(), data, amount, offset);
    if (rc == SQLITE_OK && file->tracked) {
        // Logged only after the real write succeeded. The bytes are copied because SQLite's buffer
        // need not outlive the call.
        installed->Record(
            {TestVfs::Op::Kind::Write, *file->name, offset,
             std::string(static_cast<const char*>(data), static_cast<std::size_t>(amount))});
    }
    return rc;
}

int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    File* file = AsFile(f);
    if (file->tracked && installed->failWrites != 0) {
        return installed->failWrites;
    }
    const int rc = file->real()->pMethods->xTruncate(file->real(), size);
    if (rc == SQLITE_OK && file->tracked) {
        // For a truncate the offset field carries the new length, and Apply reads it that way.
        installed->Record({TestVfs::Op::Kind::Truncate, *file->name, size, {}});
    }
    return rc;
}

int Sync(sqlite3_file* f, int flags) {
    File* file = AsFile(f);
    const int rc = file->real()->pMethods->xSync(file->real(), flags);
    if (rc == SQLITE_OK && file->tracked) {
        // This entry marks the point from which the file's earlier writes count as durable in
        // DiskAfterCut.
        installed->Record({TestVfs::Op::Kind::Sync, *file->name, 0, {}});
    }
    return rc;
}

int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return AsFile(f)->real()->pMethods->xFileSize(AsFile(f)->real(), size);
}
int Lock(sqlite3_file* f, int level) {
    return AsFile(f)->real()->pMethods->xLock(AsFile(f)->real(), level);
}
int Unlock(sqlite3_file* f, int level) {
    return AsFile(f)->real()->pMethods->xUnlock(AsFile(f)->real(), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return AsFile(f)->real()->pMethods->xCheckReservedLock(AsFile(f)->real(), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return AsFile(f)->real()->pMethods->xFileControl(AsFile(f)->real(), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return AsFile(f)->real()->pMethods->xSectorSize(AsFile(f)->real());
}
int DeviceCharacteristics(sqlite3_file* f) {
    return AsFile(f)->real()->pMethods->xDeviceCharacteristics(AsFile(f)->real());
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    // A full disk cannot grow the journal's index either.
    if (extend && installed->failWrites != 0) {
        *out = nullptr;
        return SQLITE_IOERR_SHMSIZE;
    }
    return AsFile(f)->real()->pMethods->xShmMap(AsFile(f)->real(), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return AsFile(f)->real()->pMethods->xShmLock(AsFile(f)->real(), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    AsFile(f)->real()->pMethods->xShmBarrier(AsFile(f)->real());
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return AsFile(f)->real()->pMethods->xShmUnmap(AsFile(f)->real(), deleteFlag);
}

// Version 2: the shared-memory calls, no memory-mapped reads (the store does not turn them on).
const sqlite3_io_methods kFileMethods = {
    2,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    nullptr,
    nullptr,
};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    sqlite3_vfs* real = static_cast<TestVfs*>(vfs->pAppData)->real();
    File* file = AsFile(f);
    // SQLite calls xClose on any file whose pMethods is set, even after a failed open, so this
    // stays null until the real open has succeeded.
    file->base.pMethods = nullptr;
    // SQLite passes a null name for temporary files; they get an empty name and are never tracked.
    file->name = new std::string(name ? name : "");
    file->tracked =
        name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL)) != 0;
    // Zeroing lets the failure path below tell whether the real VFS set its methods.
    std::memset(file->real(), 0, static_cast<std::size_t>(real->szOsFile));
    const int rc = real->xOpen(real, name, file->real(), flags, outFlags);
    if (rc != SQLITE_OK) {
        // SQLite calls no close on a failed open: the real file's own close is skipped too.
        if (file->real()->pMethods) {
            file->real()->pMethods->xClose(file->real());
        }
        delete file->name;
        return rc;
    }
    file->base.pMethods = &kFileMethods;
    return rc;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    sqlite3_vfs* real = static_cast<TestVfs*>(vfs->pAppData)->real();
    const int rc = real->xDelete(real, name, syncDir);
    if (rc == SQLITE_OK) {
        // Deletes are logged whether or not the file was tracked; for an unknown file, the replay
        // merely makes an entry that does not exist.
        installed->Record({TestVfs::Op::Kind::Delete, name, 0, {}});
    }
    return rc;
}

// The real functions must receive their own VFS structure, not this wrapper's, so each forwarder
// swaps it in here.
sqlite3_vfs* Real(sqlite3_vfs* vfs) {
    return static_cast<TestVfs*>(vfs->pAppData)->real();
}

int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return Real(vfs)->xAccess(Real(vfs), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return Real(vfs)->xFullPathname(Real(vfs), name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) {
    return Real(vfs)->xDlOpen(Real(vfs), name);
}
void DlError(sqlite3_vfs* vfs, int size, char* out) {
    Real(vfs)->xDlError(Real(vfs), size, out);
}
void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return Real(vfs)->xDlSym(Real(vfs), handle, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* handle) {
    Real(vfs)->xDlClose(Real(vfs), handle);
}
int Randomness(sqlite3_vfs* vfs, int size, char* out) {
    return Real(vfs)->xRandomness(Real(vfs), size, out);
}
int Sleep(sqlite3_vfs* vfs, int micros) {
    return Real(vfs)->xSleep(Real(vfs), micros);
}
int CurrentTime(sqlite3_vfs* vfs, double* out) {
    return Real(vfs)->xCurrentTime(Real(vfs), out);
}
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
    return Real(vfs)->xGetLastError(Real(vfs), size, out);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return Real(vfs)->xCurrentTimeInt64(Real(vfs), out);
}

// Handles writes and truncates only. A write past the end fills the gap with zeros: 3 bytes at
// offset 6 of a 4-byte file give 9 bytes, with 4 and 5 zero. A truncate may also lengthen the
// content.
void Apply(std::string& bytes, const TestVfs::Op& op) {
    if (op.kind == TestVfs::Op::Kind::Truncate) {
        bytes.resize(static_cast<std::size_t>(op.offset), '\0');
        return;
    }
    const auto at = static_cast<std::size_t>(op.offset);
    if (bytes.size() < at + op.data.size()) {
        bytes.resize(at + op.data.size(), '\0');
    }
    bytes.replace(at, op.data.size(), op.data);
}

}  // namespace

TestVfs::TestVfs() {
    if (installed) {
        throw std::logic_error("only one TestVfs at a time");
    }
    // Must come before the registration below, after which the default would be this object
    // itself.
    _real = sqlite3_vfs_find(nullptr);
    // Version 2 is what makes SQLite look at xCurrentTimeInt64.
    _vfs.iVersion = 2;
    // Room for both the wrapper's File and the real file object behind it.
    _vfs.szOsFile = static_cast<int>(sizeof(File)) + _real->szOsFile;
    _vfs.mxPathname = _real->mxPathname;
    _vfs.zName = "furrow-test";
    _vfs.pAppData = this;
    _vfs.xOpen = Open;
    _vfs.xDelete = Delete;
    _vfs.xAccess = Access;
    _vfs.xFullPathname = FullPathname;
    _vfs.xDlOpen = DlOpen;
    _vfs.xDlError = DlError;
    _vfs.xDlSym = DlSym;
    _vfs.xDlClose = DlClose;
    _vfs.xRandomness = Randomness;
    _vfs.xSleep = Sleep;
    _vfs.xCurrentTime = CurrentTime;
    _vfs.xGetLastError = GetLastError;
    _vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // Set before registering, so no file can be opened while the pointer is still null.
    installed = this;
    sqlite3_vfs_register(&_vfs, 1);
}

TestVfs::~TestVfs() {
    sqlite3_vfs_unregister(&_vfs);
    // Registering the real VFS again with 1 makes it the default once more.
    sqlite3_vfs_register(_real, 1);
    installed = nullptr;
}

void TestVfs::Record(Op op) {
    // DiskAfterCut starts from no files at all, so whatever happened while recording was off is
    // absent from its result.
    if (recording) {
        _ops.push_back(std::move(op));
    }
}

// Works in two passes: the first sorts the first count operations into synced content and pending
// changes per file, the second decides what became of the pending ones. After write A, sync, write
// B, a count of 3 always keeps A, while B depends on cut. A count beyond the log means the whole
// log.
std::map<std::string, std::string> TestVfs::DiskAfterCut(std::size_t count, Cut cut,
                                                         std::mt19937& random) const {
    struct Model {
        std::string synced;
        bool exists = false;
        std::vector<const Op*> pending;
    };
    std::map<std::string, Model> files;
    for (std::size_t i = 0; i < count && i < _ops.size(); ++i) {
        const Op& op = _ops[i];
        Model& m = files[op.file];
        switch (op.kind) {
            case Op::Kind::Write:
            case Op::Kind::Truncate:
                m.pending.push_back(&op);
                break;
            case Op::Kind::Sync:
                // A sync settles only its own file; pending changes of other files stay at risk.
                for (const Op* p : m.pending) {
                    Apply(m.synced, *p);
                }
                m.pending.clear();
                m.exists = true;
                break;
            case Op::Kind::Delete:
                // Deleting is taken as immediate: the store never relies on a delete landing.
                m = Model{};
                break;
        }
    }
    std::map<std::string, std::string> disk;
    for (const auto& [path, m] : files) {
        std::string bytes = m.synced;
        bool exists = m.exists;
        for (const Op* p : m.pending) {
            // 0 loses the change, 1 keeps it whole and 2 tears it. Each is decided separately, so
            // a later write may survive an earlier one that was lost. Random numbers are drawn
            // only in the mixed mode, so the same seed gives the same disk.
            int fate = cut == Cut::DropUnsynced ? 0 : cut == Cut::KeepUnsynced ? 1 : random() % 3;
            // A truncate has no sectors to tear, so 2 applies it whole.
            if (fate == 1 || (fate == 2 && p->kind == Op::Kind::Truncate)) {
                Apply(bytes, *p);
                exists = true;
            } else if (fate == 2) {
                // Some of the write's sectors reached the disk, in no particular order.
                for (std::size_t at = 0; at < p->data.size(); at += 512) {
                    // A 1200-byte write at 4096 splits into pieces at 4096, 4608 and 5120, the
                    // last 176 bytes long, and each lands with an even chance. If none does, the
                    // file is not made to exist by this write.
                    if (random() % 2 == 0) {
                        Op part = *p;
                        part.offset = p->offset + static_cast<std::int64_t>(at);
                        part.data = p->data.substr(at, 512);
                        Apply(bytes, part);
                        exists = true;
                    }
                }
            }
        }
        if (exists) {
            // The key is the bare file name, so recorded files need distinct names even across
            // folders.
            disk[std::filesystem::path(path).filename().string()] = std::move(bytes);
        }
    }
    return disk;
}

}  // namespace furrow::testing
