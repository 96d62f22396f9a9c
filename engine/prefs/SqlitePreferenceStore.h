#pragma once
// The preference store the game ships with: one SQLite file with one table
// (key TEXT PRIMARY KEY, kind TEXT, value).
//
// Durability: the file uses a WAL journal with synchronous=NORMAL, and every write outside a
// transaction is its own committed transaction. Once a Set* call has returned true the value
// is in the operating system's hands, so it survives the game crashing or being killed; it
// is not forced to the disk, so a power cut may lose the writes made since the last Flush().
// Flush() checkpoints the journal into the main file and syncs both (inside a transaction, as
// soon as the outermost one ends). Syncing every write instead would stall the frame on each
// coin update.
//
// Opening never fails. A file that is not a readable preference database (garbage, damaged
// pages, a failed integrity check, a table of another layout) is renamed, together with its
// -wal/-shm/-journal side files, to "<name>.corrupt-YYYYMMDD-HHMMSS" (local time; "-2", "-3",
// ... appended when that name is taken, nothing is ever replaced), one "[prefs]" line is
// logged, and a fresh empty file takes its place. A journal (-wal) that does not belong to the
// file is moved aside alone and the file kept. A file or folder that cannot be written is read
// as it is: its values are shown, changes stay in memory for the run (IsReadOnly()). When the
// folder cannot be created or the file cannot be opened (or moved aside), the store logs it
// and keeps the values in memory for this run instead. Either way IsPersistent() reports false
// and the player is told once through PlayerNotices.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/PreferenceStore.h"

namespace furrow {

class SqlitePreferenceStore final : public PreferenceStore {
public:
    // Creates the file's folder when it is missing. An empty path means there is no data
    // folder at all: the store starts in memory.
    explicit SqlitePreferenceStore(std::filesystem::path file);
    ~SqlitePreferenceStore() override;

    bool DeleteKey(std::string_view key) override;
    bool Flush() override;
    std::optional<PrefValue> Find(std::string_view key) const override;
    std::vector<PrefEntry> Keys() const override;

    // False when the values are kept in memory because the file could not be used.
    bool IsPersistent() const { return _persistent; }
    // True when the saved values were read from a file that cannot be written.
    bool IsReadOnly() const { return _readOnly; }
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
    std::string OpenFile();
    std::string OpenReadOnly();
    bool TransactionLost(std::string_view key) const;
    bool EndSavepoint(bool commit);

    std::filesystem::path _path;
    std::filesystem::path _movedAsidePath;
    std::string _problem;
    std::string _readOnlyDamaged;  // why a file that could only be read was found unreadable
    bool _persistent = false;
    bool _readOnly = false;
    int _transactionDepth = 0;
    bool _flushPending = false;
    std::unique_ptr<Connection> _db;
};

}  // namespace furrow
