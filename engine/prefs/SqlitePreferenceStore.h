#pragma once
// The preference store the game ships with: one SQLite file with one table
// (key TEXT PRIMARY KEY, kind TEXT, value).
//
// Reads come from memory: every value is read from the file once, at opening, and each change
// is written through to the file as it is made. A frame that only reads makes no system call.
// Values written to the file by another process while the game runs are not seen.
//
// Durability: the file uses a WAL journal with synchronous=FULL, and every write outside a
// transaction is its own committed transaction. Once a Set* call (or a transaction's Commit)
// has returned true the value is on the disk: it survives the game crashing, being killed or
// the power going. Coins earned during a level are held by the level until it is completed,
// so a commit is rare (a level's end, a purchase, a setting changed), and one sync each
// costs nothing a player notices. Flush() checkpoints the journal into the main file (inside
// a transaction, as soon as the outermost one ends).
//
// When the disk refuses a write (full, failing, gone read-only), the game plays on from
// memory: the value is kept for the run and the write reports success, one "[prefs]" line is
// logged and the player is told once that progress cannot be saved and why. The next write,
// the end of the next transaction and Flush() try again to save everything held, in one
// transaction, so the file always holds a state the game had. A first start that cannot
// create its file at all tries again the same way.
//
// Opening never fails. A file that is not a readable preference database (garbage, a file
// cut to under a header's length, damaged pages, a failed integrity check, a table of another
// layout) is renamed, together with its -wal/-shm/-journal side files, to
// "<name>.corrupt-YYYYMMDD-HHMMSS" (local time; "-2", "-3", ... appended when that name is
// taken, nothing is ever replaced), one "[prefs]" line is logged, the player is told, and a
// fresh empty file takes its place. A journal (-wal) that does not belong to the file is moved
// aside alone and the file kept: the file carries the game's application id and a number of
// its own in its header, and a journal that would change them, or the table layout, when
// replayed is not let in. A file or folder that cannot be written is read as it is: its values
// are shown, changes stay in memory for the run (IsReadOnly()). When the folder cannot be
// created or the file cannot be opened (or moved aside), the store logs it and keeps the
// values in memory for this run instead. Either way IsPersistent() reports false and the
// player is told once through PlayerNotices.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

namespace furrow {

class SqlitePreferenceStore final : public PreferenceStore {
public:
    enum class Missing { Create, LeaveAbsent };

    // Creates the file's folder when it is missing. An empty path means there is no data
    // folder at all: the store starts in memory. With Missing::LeaveAbsent a missing file (or
    // folder) is not created: the store is empty, in memory, and says nothing (for tools that
    // only read the saved state).
    explicit SqlitePreferenceStore(std::filesystem::path file, Missing missing = Missing::Create);
    ~SqlitePreferenceStore() override;

    bool DeleteKey(std::string_view key) override;
    bool Flush() override;
    std::optional<PrefValue> Find(std::string_view key) const override;
    std::vector<PrefEntry> Keys() const override;

    // False when the values are kept in memory because the file could not be used.
    bool IsPersistent() const { return _persistent; }
    // True while changes are held in memory because the disk refused them; they are saved at
    // the next chance.
    bool HasUnsavedChanges() const { return _unsaved; }
    // False when the store was opened with Missing::LeaveAbsent and there was no file.
    bool Found() const { return _found; }
    // SQLite statements stepped to read values (at opening) and to write them: reads from
    // memory never add to it.
    std::uint64_t SqliteSteps() const { return _sqliteSteps; }
    // True when the saved values were read from a file that cannot be written.
    bool IsReadOnly() const { return _readOnly; }
    // True when the values held are those of the save (also while it cannot be written).
    bool HoldsTheSave() const { return _persistent || _readOnly || _savedValuesRead; }
    // Why changes are not saved; empty while they are.
    const std::string& problem() const { return _problem; }
    const std::filesystem::path& path() const { return _path; }
    // Where an unreadable file found at opening was moved; empty when there was none.
    const std::filesystem::path& movedAsidePath() const { return _movedAsidePath; }

protected:
    bool Write(std::string_view key, const PrefValue& value) override;
    bool BeginTransaction() override;
    bool EndTransaction(bool commit) override;

private:
    struct Connection;

    // Returns why the file cannot be used, or an empty string once it is open.
    using Map = std::map<std::string, PrefValue, std::less<>>;

    std::string OpenFile();
    std::string OpenReadOnly();
    // OpenFile's parts: an unreadable save moved aside (the error, or empty), and an opening
    // that failed, told and, for a passing reason, tried again later.
    std::string MoveUnreadableAside(const std::string& reason);
    std::string OpenFailed(int rc, int systemError, const std::string& reason, bool existed);
    bool ReadAsItStands();
    void LoadValues();
    // Runs one write against the file; false with `failure` set to SQLite's result code.
    bool WriteThrough(const std::function<int()>& run, int& failure);
    // The disk refused a write: from now on the values are held in memory until SaveHeld().
    void StorageFailed(int rc, std::string_view what);
    // Writes every held value to the file in one transaction; true once the file is current.
    bool SaveHeld();
    bool TryOpenAgain();
    bool EndSavepoint(bool commit);

    std::filesystem::path _path;
    std::filesystem::path _movedAsidePath;
    std::string _problem;
    std::string _readOnlyDamaged;  // why a file that could only be read was found unreadable
    bool _persistent = false;
    bool _readOnly = false;
    bool _found = true;
    // The first start could not create the file for a passing reason (a full disk): writes
    // try again to create it.
    bool _openAgain = false;
    int _openFailure = 0;
    int _openSystemError = 0;
    // The save could not be opened for writing but was read as it stood.
    bool _savedValuesRead = false;
    bool _retrying = false;
    // The file is behind _values after a refused write.
    bool _unsaved = false;
    bool _unsavedTold = false;
    int _transactionDepth = 0;
    // SQLite savepoints mirror the open transactions (false once a write inside them failed).
    bool _fileTransaction = false;
    bool _flushPending = false;
    mutable std::uint64_t _sqliteSteps = 0;
    Map _values;
    // One copy of the values per open transaction, taken when it began; the stores are small.
    std::vector<Map> _snapshots;
    std::unique_ptr<Connection> _db;
};

}  // namespace furrow
