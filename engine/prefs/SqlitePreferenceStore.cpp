#include "engine/prefs/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <random>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/PlayerNotices.h"

namespace furrow {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')), "
    "value) WITHOUT ROWID";

// "FRRW" in the file's header: the file is one of the game's preference stores. The header's
// user version holds a random number of the store's own, so a journal of another store of the
// game can be told from this one's too.
constexpr std::int32_t kApplicationId = 0x46525257;

// Long enough to ride out another instance's write, short enough not to freeze a frame.
constexpr int kBusyTimeoutMs = 250;

// Side files that belong to the main file and must travel with it: a stale -wal left next to
// a fresh database would be replayed into it.
constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

std::string Quoted(std::string_view text) {
    std::string out = "'";
    out += text;
    out += '\'';
    return out;
}

// Whether a failure to open or check the file says the file itself is bad. Everything but the
// conditions of the moment (another process holding it, no memory, no write access, the disk
// or the folder failing) counts: "unsupported file format" included, or such a file would make
// every later start run on memory while the unreadable file stayed in place for good.
bool IsDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT:
        case SQLITE_PROTOCOL:
        case SQLITE_ABORT:
        case SQLITE_MISUSE:
            return false;
        default:
            return true;
    }
}

bool IsReadOnlyFailure(int rc) {
    return (rc & 0xff) == SQLITE_READONLY;
}

// "file:" URI of a path, every byte outside the unreserved set escaped, so a '?' or '#' in a
// folder name cannot become a query parameter.
std::string FileUri(const std::string& path, const char* query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xf];
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

// SQLite reads the part of a last page that is cut off as zeros and the integrity check can
// still pass with a value silently changed; a file whose size is not a whole number of its
// pages is taken as damaged before SQLite sees it. Returns the reason, or empty.
std::string CheckWholePages(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size < 100) {
        return {};  // missing, empty or too short to be SQLite's: SQLite itself decides
    }
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        return {};
    }
    unsigned char header[100];
    const std::size_t got = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    if (got != sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0) {
        return {};
    }
    std::uintmax_t page = static_cast<std::uintmax_t>(header[16]) << 8 | header[17];
    if (page == 1) {
        page = 65536;
    }
    if (page < 512 || (page & (page - 1)) != 0) {
        return "its header names a page size of " + std::to_string(page) + " bytes";
    }
    if (size % page != 0) {
        return "its size (" + std::to_string(size) + " bytes) is not a whole number of " +
               std::to_string(page) + "-byte pages: the last page is cut short";
    }
    return {};
}

std::uint32_t BigEndian32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

// Whether the journal beside `file` holds a frame of the file's last page, cut short: a power
// cut in the middle of a checkpoint leaves exactly that, and replaying the journal rewrites the
// page whole. Only frames of the journal's current generation (its salts) count.
bool JournalRewritesLastPage(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        return false;
    }
    std::FILE* f = std::fopen((file.string() + "-wal").c_str(), "rb");
    if (!f) {
        return false;
    }
    unsigned char header[32];
    bool covered = false;
    if (std::fread(header, 1, sizeof header, f) == sizeof header &&
        (BigEndian32(header) & 0xfffffffe) == 0x377f0682) {
        const std::uint32_t page = BigEndian32(header + 8);
        if (page >= 512 && page <= 65536 && (page & (page - 1)) == 0) {
            const std::uint64_t lastPage = size / page + 1;
            unsigned char frame[24];
            long at = 32;
            while (!covered && std::fseek(f, at, SEEK_SET) == 0 &&
                   std::fread(frame, 1, sizeof frame, f) == sizeof frame) {
                covered =
                    std::memcmp(frame + 8, header + 16, 8) == 0 && BigEndian32(frame) == lastPage;
                at += static_cast<long>(sizeof frame + page);
            }
        }
    }
    std::fclose(f);
    return covered;
}

bool CanWrite(const std::filesystem::path& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

void BindText(sqlite3_stmt* s, int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would store as NULL.
    sqlite3_bind_text(s, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

void BindValue(sqlite3_stmt* s, int index, const PrefValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(s, index, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        // Non-finite floats never get this far (the store refuses them).
        sqlite3_bind_double(s, index, static_cast<double>(*f));
    } else {
        BindText(s, index, std::get<std::string>(value));
    }
}

std::string_view ColumnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column)))
                : std::string_view();
}

// A row this build does not understand (edited by hand, written by a later version) reads as
// absent; the next write of the key replaces it.
std::optional<PrefValue> DecodeValue(sqlite3_stmt* s, int kindColumn, int valueColumn) {
    const std::string_view kind = ColumnText(s, kindColumn);
    const int type = sqlite3_column_type(s, valueColumn);
    if (kind == "int" && type == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(s, valueColumn);
        if (v >= std::numeric_limits<std::int32_t>::min() &&
            v <= std::numeric_limits<std::int32_t>::max()) {
            return PrefValue(static_cast<std::int32_t>(v));
        }
    } else if (kind == "float") {
        // Earlier builds wrote NaN, which SQLite keeps as NULL; no number is read as unset.
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
            const double v = sqlite3_column_double(s, valueColumn);
            if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) {
                return PrefValue(static_cast<float>(v));
            }
        }
    } else if (kind == "string" && type == SQLITE_TEXT) {
        return PrefValue(std::string(ColumnText(s, valueColumn)));
    }
    return std::nullopt;
}

// Renames without ever replacing an existing file. Returns 0 or an errno value.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
#endif
    // The file system cannot rename atomically without replacing: check first.
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) {
        return EEXIST;
    }
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool AnyExists(const std::string& base) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(base, ec))) {
        return true;
    }
    for (const char* suffix : kSideSuffixes) {
        if (std::filesystem::exists(std::filesystem::symlink_status(base + suffix, ec))) {
            return true;
        }
    }
    return false;
}

std::string LocalStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

// Moves `file` and its side files to "<file>.corrupt-<local time>[-N]". Returns the new path
// of the main file, or an empty path with `error` set.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error) {
    const std::string from = file.string();
    const std::string base = from + ".corrupt-" + LocalStamp();

    for (int n = 1; n <= 1000; ++n) {
        const std::string to = n == 1 ? base : base + "-" + std::to_string(n);
        if (AnyExists(to)) {
            continue;
        }
        const int rc = RenameNoReplace(from, to);
        if (rc == EEXIST) {
            continue;
        }
        if (rc != 0) {
            error = std::strerror(rc);
            return {};
        }
        std::error_code ec;
        for (const char* suffix : kSideSuffixes) {
            if (!std::filesystem::exists(std::filesystem::symlink_status(from + suffix, ec))) {
                continue;
            }
            if (const int side = RenameNoReplace(from + suffix, to + suffix); side != 0) {
                error = "moved the file to " + Quoted(to) + " but not its " + suffix +
                        " file: " + std::strerror(side);
                return {};
            }
        }
        return to;
    }
    error = "every name for the moved file is taken";
    return {};
}

// SQLite refills its page cache at the start of every write transaction here, and its default
// first bulk allocation (about 85 KB) is large enough that the C library hands it back to the
// system each time: the page faults more than doubled the cost of a write. The setting must be
// made before SQLite initialises; the engine is its only user in the process.
void ConfigureSqliteOnce() {
    static const int configured = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    (void)configured;
}

// Moves the -wal and -shm of `file` (not the file) to "<file>-wal.stray-<local time>[-N]" and
// the matching -shm name. Returns the journal's new path, or empty with `error` set.
std::filesystem::path MoveJournalAside(const std::filesystem::path& file, std::string& error) {
    const std::string wal = file.string() + "-wal";
    const std::string shm = file.string() + "-shm";
    const std::string base = wal + ".stray-" + LocalStamp();
    for (int n = 1; n <= 1000; ++n) {
        const std::string to = n == 1 ? base : base + "-" + std::to_string(n);
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(to, ec)) ||
            std::filesystem::exists(std::filesystem::symlink_status(to + "-shm", ec))) {
            continue;
        }
        const int rc = RenameNoReplace(wal, to);
        if (rc == EEXIST) {
            continue;
        }
        if (rc != 0) {
            error = std::strerror(rc);
            return {};
        }
        // The index is rebuilt from the journal; one that cannot be moved is simply removed.
        if (std::filesystem::exists(std::filesystem::symlink_status(shm, ec)) &&
            RenameNoReplace(shm, to + "-shm") != 0) {
            std::filesystem::remove(shm, ec);
        }
        return to;
    }
    error = "every name for the moved journal is taken";
    return {};
}

// ForeignJournal: the file is sound, but replaying its journal would make it another file.
enum class OpenOutcome { Ok, Unreadable, ReadOnly, Failed, ForeignJournal };

struct OpenResult {
    OpenOutcome outcome = OpenOutcome::Failed;
    std::string reason;
    int rc = SQLITE_OK;   // SQLite's result when a call failed
    int systemError = 0;  // and the system's, when it came from one
};

// What makes a file this store: the header's application id and store number, and the
// tables it holds.
struct Identity {
    std::int32_t applicationId = 0;
    std::int32_t storeNumber = 0;
    std::string schema;

    bool operator==(const Identity&) const = default;
};

std::int32_t NewStoreNumber() {
    std::random_device random;
    std::uniform_int_distribution<std::int32_t> pick(1, std::numeric_limits<std::int32_t>::max());
    return pick(random);
}

}  // namespace

struct SqlitePreferenceStore::Connection {
    sqlite3* db = nullptr;
    Statement find;
    Statement upsert;
    Statement remove;
    Statement list;
    Statement savepoint;
    Statement release;
    Statement rollbackTo;
    Statement rollbackAll;

    ~Connection() {
        find.reset();
        upsert.reset();
        remove.reset();
        list.reset();
        savepoint.reset();
        release.reset();
        rollbackTo.reset();
        rollbackAll.reset();
        sqlite3_close(db);
    }

    bool ready() const { return rollbackAll != nullptr; }
    std::string Error() const { return sqlite3_errmsg(db); }

    OpenResult Fail(int rc, std::string_view what) const {
        const OpenOutcome outcome = IsReadOnlyFailure(rc) ? OpenOutcome::ReadOnly
                                    : IsDamage(rc)        ? OpenOutcome::Unreadable
                                                          : OpenOutcome::Failed;
        return {outcome, std::string(what) + ": " + Error(), rc, sqlite3_system_errno(db)};
    }

    // A plain SQL error once the file has passed its checks means the table is not ours (a key
    // without its uniqueness, say): such a file is set aside like a damaged one.
    OpenResult FailLayout(int rc, std::string_view what) const {
        OpenResult r = Fail(rc, what);
        if ((rc & 0xff) == SQLITE_ERROR) {
            r.outcome = OpenOutcome::Unreadable;
        }
        return r;
    }

    // Runs one statement to completion; `firstRow` receives the first column of its first row.
    int Exec(const char* sql, std::string* firstRow = nullptr) const {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
        Statement s(raw);
        if (rc != SQLITE_OK) {
            return rc;
        }
        bool first = true;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            if (first && firstRow) {
                *firstRow = std::string(ColumnText(s.get(), 0));
            }
            first = false;
        }
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int Prepare(Statement& out, const char* sql) const {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out.reset(raw);
        return rc;
    }

    OpenResult CheckLayout(bool& tableExists) const {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v2(
            db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &raw, nullptr);
        Statement s(raw);
        if (rc != SQLITE_OK) {
            return Fail(rc, "reading the table layout");
        }
        std::string columns;
        int step;
        while ((step = sqlite3_step(s.get())) == SQLITE_ROW) {
            if (!columns.empty()) {
                columns += ',';
            }
            columns += ColumnText(s.get(), 0);
        }
        if (step != SQLITE_DONE) {
            return Fail(step, "reading the table layout");
        }
        // No columns: the table does not exist yet.
        tableExists = !columns.empty();
        if (tableExists && columns != "key,kind,value") {
            return {OpenOutcome::Unreadable, "unexpected table layout (" + columns + ")"};
        }
        return {OpenOutcome::Ok, {}};
    }

    OpenResult PrepareAll() {
        const std::pair<Statement*, const char*> statements[] = {
            {&find, "SELECT kind, value FROM prefs WHERE key = ?1"},
            {&upsert,
             "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
             "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
            {&remove, "DELETE FROM prefs WHERE key = ?1"},
            {&list, "SELECT key, kind, value FROM prefs ORDER BY key"},
            {&savepoint, "SAVEPOINT furrow_prefs"},
            {&release, "RELEASE furrow_prefs"},
            {&rollbackTo, "ROLLBACK TO furrow_prefs"},
            {&rollbackAll, "ROLLBACK"},
        };
        for (const auto& [statement, sql] : statements) {
            if (const int rc = Prepare(*statement, sql); rc != SQLITE_OK) {
                rollbackAll.reset();
                return FailLayout(rc, "preparing statements");
            }
        }
        return {OpenOutcome::Ok, {}};
    }

    void Configure() const {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Until the file is known to be sound, closing must not checkpoint a journal into it:
        // a file that gets moved aside keeps its bytes exactly as found.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    }

    bool ReadIdentity(Identity& out) const {
        std::string id;
        std::string number;
        if (Exec("PRAGMA application_id", &id) != SQLITE_OK ||
            Exec("PRAGMA user_version", &number) != SQLITE_OK) {
            return false;
        }
        out.applicationId = static_cast<std::int32_t>(std::strtoll(id.c_str(), nullptr, 10));
        out.storeNumber = static_cast<std::int32_t>(std::strtoll(number.c_str(), nullptr, 10));
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema ORDER BY type, name",
                               -1, &raw, nullptr) != SQLITE_OK) {
            return false;
        }
        Statement s(raw);
        out.schema.clear();
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            for (int column = 0; column < 3; ++column) {
                out.schema += ColumnText(s.get(), column);
                out.schema += '\x1f';
            }
            out.schema += '\n';
        }
        return rc == SQLITE_DONE;
    }

    // Gives a file written before stores carried their identity (or a fresh one) the game's
    // application id and a store number. A file that cannot take it now gets it next time.
    void StampIdentity() const {
        Identity id;
        if (!ReadIdentity(id) || (id.applicationId == kApplicationId && id.storeNumber != 0)) {
            return;
        }
        const std::string sql = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                                "; PRAGMA user_version = " + std::to_string(NewStoreNumber());
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }

    OpenResult CheckIntegrity() const {
        std::string verdict;
        if (const int rc = Exec("PRAGMA integrity_check", &verdict); rc != SQLITE_OK) {
            return Fail(rc, "checking integrity");
        }
        if (verdict != "ok") {
            return {OpenOutcome::Unreadable, "integrity check: " + verdict.substr(0, 200)};
        }
        return {OpenOutcome::Ok, {}};
    }

    // `before`, when given, is the file's identity read without its journal: a journal that
    // changes it is not this file's.
    OpenResult Open(const std::string& name, bool inMemory, const Identity* before = nullptr) {
        const int rc =
            sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            return Fail(rc, "opening");
        }
        Configure();
        if (sqlite3_db_readonly(db, "main") == 1) {
            return {OpenOutcome::ReadOnly, "the file is read-only"};
        }
        return Setup(inMemory, name, before);
    }

    // Opens a save that may have a journal to replay: before SQLite replays it into the file,
    // note what the file is without it.
    OpenResult OpenSave(const std::string& path, bool withJournal) {
        Identity before;
        bool known = false;
        if (withJournal) {
            Connection bare;
            known = bare.IdentityWithoutJournal(path, before);
        }
        return Open(path, false, known ? &before : nullptr);
    }

    // The identity of the file as it stands, its journal left out (an immutable open does not
    // read it). False when the file cannot be read so.
    bool IdentityWithoutJournal(const std::string& path, Identity& out) {
        const std::string uri = FileUri(path, "immutable=1");
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
            SQLITE_OK) {
            return false;
        }
        Configure();
        return ReadIdentity(out);
    }

    // Opens the file for reading only (immutable: also without creating the journal index,
    // for a folder that cannot be written) and checks it as Open does.
    OpenResult OpenForReading(const std::string& path, bool immutable) {
        const std::string uri = FileUri(path, immutable ? "immutable=1" : "mode=ro");
        const int rc =
            sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) {
            return Fail(rc, "opening for reading");
        }
        Configure();
        if (OpenResult integrity = CheckIntegrity(); integrity.outcome != OpenOutcome::Ok) {
            return integrity;
        }
        bool tableExists = false;
        return CheckLayout(tableExists);
    }

    // Makes this an in-memory store holding a copy of everything in `source`.
    OpenResult CopyIntoMemory(const Connection& source) {
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            return {OpenOutcome::Failed, "opening memory: " + Error()};
        }
        Configure();
        sqlite3_backup* backup = sqlite3_backup_init(db, "main", source.db, "main");
        if (!backup) {
            return {OpenOutcome::Failed, "copying the saved values: " + Error()};
        }
        const int step = sqlite3_backup_step(backup, -1);
        const int finish = sqlite3_backup_finish(backup);
        if (step != SQLITE_DONE || finish != SQLITE_OK) {
            return Fail(step != SQLITE_DONE ? step : finish, "copying the saved values");
        }
        return Setup(true, ":memory:");
    }

    // Everything after the file is open: checks, journal mode, table and statements.
    OpenResult Setup(bool inMemory, const std::string& name, const Identity* before = nullptr) {
        int rc = SQLITE_OK;
        if (OpenResult integrity = CheckIntegrity(); integrity.outcome != OpenOutcome::Ok) {
            return integrity;
        }
        // The journal was replayed while checking; the file itself has not been touched yet.
        if (before) {
            if (OpenResult own = CheckIdentity(*before); own.outcome != OpenOutcome::Ok) {
                return own;
            }
        }

        // Checked before anything writes to the file, so a foreign one is moved aside as found;
        // preparing the statements also proves the key is unique.
        bool tableExists = false;
        if (OpenResult layout = CheckLayout(tableExists); layout.outcome != OpenOutcome::Ok) {
            return layout;
        }
        if (tableExists) {
            if (OpenResult prepared = PrepareAll(); prepared.outcome != OpenOutcome::Ok) {
                return prepared;
            }
        }

        std::string mode;
        if (rc = Exec("PRAGMA journal_mode=WAL", &mode); rc != SQLITE_OK) {
            return Fail(rc, "switching to a WAL journal");
        }
        if (!inMemory && mode != "wal") {
            Log::Warning("[prefs] " + Quoted(name) + " cannot use a WAL journal (got '" + mode +
                         "'); writes are still committed one by one");
        }
        if (rc = Exec("PRAGMA synchronous=FULL"); rc != SQLITE_OK) {
            return Fail(rc, "setting synchronous mode");
        }
        if (!tableExists) {
            if (rc = Exec(kSchema); rc != SQLITE_OK) {
                return IsReadOnlyFailure(rc) ? Fail(rc, "creating the table")
                                             : FailLayout(rc, "creating the table");
            }
            if (OpenResult prepared = PrepareAll(); prepared.outcome != OpenOutcome::Ok) {
                return prepared;
            }
        }
        if (!inMemory) {
            StampIdentity();
        }
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return {OpenOutcome::Ok, {}};
    }

    OpenResult CheckIdentity(const Identity& before) const {
        Identity after;
        if (!ReadIdentity(after)) {
            return Fail(sqlite3_errcode(db), "reading the file's identity");
        }
        // The header fields sit in the file's first sector, which a power cut cannot tear;
        // the rest of the first page can be half written by a checkpoint cut short, so the
        // tables are compared only for a file from before stores carried an identity.
        const bool changed = before.applicationId == kApplicationId
                                 ? after.applicationId != before.applicationId ||
                                       after.storeNumber != before.storeNumber
                                 : !before.schema.empty() && after.schema != before.schema;
        if (changed) {
            return {OpenOutcome::ForeignJournal,
                    after.applicationId != before.applicationId ||
                            after.storeNumber != before.storeNumber
                        ? "its journal would give the file another identity"
                        : "its journal would change the file's tables"};
        }
        return {OpenOutcome::Ok, {}};
    }

    // Steps a statement that returns no rows and leaves it ready for the next use.
    int Run(sqlite3_stmt* s) const {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
};

namespace {

// Failures of the value itself: the disk is fine, this write can never be taken. Everything
// else (a full or failing disk, a file gone read-only, a lock) passes, and the value is held
// in memory until the file takes it.
bool RefusesTheValue(int rc) {
    switch (rc & 0xff) {
        case SQLITE_TOOBIG:
        case SQLITE_CONSTRAINT:
        case SQLITE_MISMATCH:
        case SQLITE_RANGE:
        case SQLITE_MISUSE:
            return true;
        default:
            return false;
    }
}

// What the player is told when progress cannot be saved.
std::string WhyNotSaved(int rc, int systemError) {
    // SQLite reports a full disk met while growing its journal index as an I/O error.
    if (systemError == ENOSPC || systemError == EDQUOT) {
        return "the disk is full";
    }
    switch (rc & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return "the save file can no longer be written";
        case SQLITE_IOERR:
            return "the disk reported an error";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program holds the save file";
        default:
            return sqlite3_errstr(rc);
    }
}

// The nearest folder on the way up from `path` that exists.
std::filesystem::path NearestExisting(std::filesystem::path path) {
    std::error_code ec;
    while (!path.empty() && !std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        if (!path.has_parent_path() || path.parent_path() == path) {
            return {};
        }
        path = path.parent_path();
    }
    return path;
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, Missing missing)
    : _path(std::move(file)) {
    ConfigureSqliteOnce();
    namespace fs = std::filesystem;
    if (missing == Missing::LeaveAbsent && !_path.empty()) {
        // A missing folder that could be made holds nothing yet; one that cannot be made is
        // reported below, as it is for the game.
        std::error_code ec;
        const fs::path folder = _path.has_parent_path() ? _path.parent_path() : fs::path(".");
        const fs::path existing = NearestExisting(folder);
        if (!fs::exists(fs::symlink_status(folder, ec)) && !existing.empty() &&
            fs::is_directory(existing, ec)) {
            _found = false;
            _db = std::make_unique<Connection>();
            return;
        }
    }
    if (const std::string why = OpenFile(); !why.empty()) {
        _problem = why;
        if (_openAgain && _db) {
            // The save could be read as it stands: the player keeps it for the run.
            LoadValues();
            _savedValuesRead = true;
        }
        _db = std::make_unique<Connection>();
        if (_openAgain) {
            _unsavedTold = true;
            Log::Error("[prefs] " + why +
                       "; progress is kept for this run and saved once the file can be made");
            PlayerNotices::Post("Progress cannot be saved just now: " +
                                WhyNotSaved(_openFailure, _openSystemError) +
                                ". The game goes on and saves again as soon as it can.");
            return;
        }
        Log::Error("[prefs] " + why + "; settings are kept in memory and will not be saved");
        PlayerNotices::Post(
            _path.empty() ? std::string("Progress will not be saved: no folder for saved games "
                                        "was found.")
                          : "Progress will not be saved: the save folder " +
                                _path.parent_path().string() + " cannot be used.");
        return;
    }
    LoadValues();
}

void SqlitePreferenceStore::LoadValues() {
    _values.clear();
    if (!_db || !_db->ready()) {
        return;
    }
    sqlite3_stmt* s = _db->list.get();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        ++_sqliteSteps;
        std::string key(ColumnText(s, 0));
        if (std::optional<PrefValue> value = DecodeValue(s, 1, 2)) {
            _values.emplace(std::move(key), std::move(*value));
        } else if (ColumnText(s, 1) == "float") {
            Log::Warning("[prefs] " + Quoted(key) +
                         " holds no finite number; it reads as unset until it is written again");
        }
    }
    if (rc != SQLITE_DONE) {
        Log::Error("[prefs] could not read the saved values: " + _db->Error());
    }
    sqlite3_reset(s);
}

namespace {

// Why the save was cut short, found before SQLite opens it (which would quietly start afresh
// over it), or empty.
std::string CutShort(const std::filesystem::path& path, bool exists, bool hasJournal) {
    std::error_code ec;
    const std::uintmax_t size = exists ? std::filesystem::file_size(path, ec) : 0;
    if (exists && !ec && size < 100 && !hasJournal) {
        // Every file SQLite writes starts with a 100-byte header; a shorter one was cut, and
        // the progress it held is gone.
        return "it is only " + std::to_string(size) + (size == 1 ? " byte" : " bytes") + " long";
    }
    if (std::string cut = CheckWholePages(path);
        !cut.empty() && !(hasJournal && JournalRewritesLastPage(path))) {
        return cut;
    }
    return {};
}

// The folder the save goes in, made when missing: the error, or empty.
std::string MakeDataFolder(const std::filesystem::path& path) {
    if (!path.has_parent_path()) {
        return {};
    }
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        return "cannot create the data folder " + Quoted(path.parent_path().string()) + " (" +
               ec.message() + ")";
    }
    return {};
}

void TellStrayJournalMoved(const std::filesystem::path& path, const std::string& wal,
                           const std::string& reason, const std::filesystem::path& strayAt) {
    Log::Warning("[prefs] " + Quoted(wal) + " does not belong to " + Quoted(path.string()) + " (" +
                 reason + "); moved it to " + Quoted(strayAt.string()) +
                 " and kept the saved values");
    PlayerNotices::Post(
        "A file that did not belong to your saved progress was found "
        "beside it and kept as " +
        strayAt.string() + "; your progress is unchanged.");
}

// The file is bad on its own too: its journal goes aside with it, as found (back beside it
// first). The side files the trial opening made are its own and go.
void PutJournalBack(const std::filesystem::path& path, const std::string& wal,
                    const std::filesystem::path& strayAt) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove(wal, ec);
    fs::remove(path.string() + "-shm", ec);
    RenameNoReplace(strayAt.string(), wal);
    if (fs::exists(fs::symlink_status(strayAt.string() + "-shm", ec))) {
        RenameNoReplace(strayAt.string() + "-shm", path.string() + "-shm");
    }
}

}  // namespace

std::string SqlitePreferenceStore::OpenFile() {
    namespace fs = std::filesystem;
    if (_path.empty()) {
        return "no data folder is known (HOME is not set)";
    }
    const fs::path folder = _path.has_parent_path() ? _path.parent_path() : fs::path(".");
    if (std::string fault = MakeDataFolder(_path); !fault.empty()) {
        return fault;
    }
    std::error_code ec;
    const bool exists = fs::exists(fs::symlink_status(_path, ec));
    const std::string wal = _path.string() + "-wal";
    const std::uintmax_t walSize = fs::file_size(wal, ec);
    const bool hasJournal = !ec && walSize > 0;

    auto db = std::make_unique<Connection>();
    OpenResult r;
    if (std::string cut = CutShort(_path, exists, hasJournal); !cut.empty()) {
        r = {OpenOutcome::Unreadable, std::move(cut)};
    } else if (exists && (!CanWrite(_path) || !CanWrite(folder))) {
        r = {OpenOutcome::ReadOnly, "cannot be written"};
    } else {
        r = db->OpenSave(_path.string(), exists && hasJournal);
    }

    // A journal left by another database replays its pages over this one. Before the whole
    // save is given up, see whether it reads soundly without the journal.
    const bool foreign = r.outcome == OpenOutcome::ForeignJournal;
    if ((foreign || r.outcome == OpenOutcome::Unreadable) &&
        fs::exists(fs::symlink_status(wal, ec)) && CheckWholePages(_path).empty()) {
        db.reset();
        std::string error;
        const fs::path strayAt = MoveJournalAside(_path, error);
        if (!strayAt.empty()) {
            auto bare = std::make_unique<Connection>();
            OpenResult withoutJournal = bare->Open(_path.string(), false);
            if (withoutJournal.outcome == OpenOutcome::Ok) {
                TellStrayJournalMoved(_path, wal, r.reason, strayAt);
                db = std::move(bare);
                r = std::move(withoutJournal);
            } else {
                // The file is bad on its own too: its journal goes aside with it, as found. The
                // side files the trial opening made are its own and go.
                bare.reset();
                PutJournalBack(_path, wal, strayAt);
                db = std::make_unique<Connection>();
                r = {OpenOutcome::Unreadable, foreign ? r.reason : withoutJournal.reason};
            }
        } else if (foreign) {
            return Quoted(wal) + " does not belong to " + Quoted(_path.string()) + " (" + r.reason +
                   ") and could not be moved aside (" + error + ")";
        }
    }

    if (r.outcome == OpenOutcome::ReadOnly) {
        db.reset();
        if (std::string why = OpenReadOnly(); why.empty()) {
            return {};
        } else if (_readOnlyDamaged.empty()) {
            return why;
        }
        r = {OpenOutcome::Unreadable, _readOnlyDamaged};
    }

    if (r.outcome == OpenOutcome::Unreadable) {
        db.reset();
        if (std::string fault = MoveUnreadableAside(r.reason); !fault.empty()) {
            return fault;
        }
        db = std::make_unique<Connection>();
        r = db->Open(_path.string(), false);
    }
    if (r.outcome != OpenOutcome::Ok) {
        db.reset();
        return OpenFailed(r.rc, r.systemError, r.reason, exists);
    }
    _db = std::move(db);
    _persistent = true;
    return {};
}

std::string SqlitePreferenceStore::MoveUnreadableAside(const std::string& reason) {
    std::string error;
    _movedAsidePath = MoveAside(_path, error);
    if (_movedAsidePath.empty()) {
        return Quoted(_path.string()) + " is not a readable preference file (" + reason +
               ") and could not be moved aside (" + error + ")";
    }
    Log::Warning("[prefs] " + Quoted(_path.string()) + " is not a readable preference file (" +
                 reason + "); moved it to " + Quoted(_movedAsidePath.string()) +
                 " and started with empty settings");
    PlayerNotices::Post("Your saved progress could not be read. It was kept as " +
                        _movedAsidePath.string() + " and the game starts afresh.");
    return {};
}

std::string SqlitePreferenceStore::OpenFailed(int rc, int systemError, const std::string& reason,
                                              bool existed) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string wal = _path.string() + "-wal";
    if (!existed || !_movedAsidePath.empty()) {
        // Nothing was saved here: leave no empty file behind that the next start would
        // take for a save cut short, and try again to create it once the disk lets us.
        if (fs::file_size(_path, ec) == 0 && !ec) {
            fs::remove(_path, ec);
            fs::remove(wal, ec);
            fs::remove(_path.string() + "-shm", ec);
        }
        _openFailure = rc;
        _openSystemError = systemError;
        _openAgain = (rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR;
    } else if (((rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR) && !_retrying &&
               ReadAsItStands()) {
        // A save on a disk that is full now: shown as it stands, and written again (with
        // what the run changes) once the disk takes it. Only a save that could be read
        // whole is ever written back.
        _openFailure = rc;
        _openSystemError = systemError;
        _openAgain = true;
    }
    return "cannot use " + Quoted(_path.string()) + " (" + reason + ")";
}

bool SqlitePreferenceStore::ReadAsItStands() {
    // Without a journal the file alone holds everything and can be read without writing the
    // journal's index (which a full disk may refuse); with one, only a reading that includes
    // the journal will do.
    std::error_code ec;
    const std::uintmax_t journal = std::filesystem::file_size(_path.string() + "-wal", ec);
    auto file = std::make_unique<Connection>();
    if (file->OpenForReading(_path.string(), ec || journal == 0).outcome != OpenOutcome::Ok) {
        return false;
    }
    auto memory = std::make_unique<Connection>();
    if (memory->CopyIntoMemory(*file).outcome != OpenOutcome::Ok) {
        return false;
    }
    _db = std::move(memory);
    return true;
}

std::string SqlitePreferenceStore::OpenReadOnly() {
    // A folder that cannot be written cannot hold the journal's index either; the file is
    // then read as it stands (immutable), without changes still waiting in its journal.
    auto file = std::make_unique<Connection>();
    OpenResult r = file->OpenForReading(_path.string(), false);
    if (r.outcome != OpenOutcome::Ok && r.outcome != OpenOutcome::Unreadable) {
        file = std::make_unique<Connection>();
        r = file->OpenForReading(_path.string(), true);
        std::error_code ec;
        if (r.outcome == OpenOutcome::Ok &&
            std::filesystem::file_size(_path.string() + "-wal", ec) > 0 && !ec) {
            Log::Warning("[prefs] " + Quoted(_path.string() + "-wal") +
                         " cannot be read in a folder that cannot be written; the latest "
                         "changes it holds are not shown");
        }
    }
    if (r.outcome == OpenOutcome::Unreadable) {
        _readOnlyDamaged = r.reason;
        return "cannot read " + Quoted(_path.string()) + " (" + r.reason + ")";
    }
    if (r.outcome != OpenOutcome::Ok) {
        return "cannot read " + Quoted(_path.string()) + " (" + r.reason + ")";
    }
    auto memory = std::make_unique<Connection>();
    if (OpenResult copied = memory->CopyIntoMemory(*file); copied.outcome != OpenOutcome::Ok) {
        return "cannot read " + Quoted(_path.string()) + " (" + copied.reason + ")";
    }
    _db = std::move(memory);
    _readOnly = true;
    _problem = Quoted(_path.string()) + " is read-only";
    Log::Warning("[prefs] " + _problem +
                 "; showing the saved values, changes are kept in memory and will not be saved");
    PlayerNotices::Post("Your saved progress is read-only: changes made now will not be saved.");
    return {};
}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

std::optional<PrefValue> SqlitePreferenceStore::Find(std::string_view key) const {
    if (auto it = _values.find(key); it != _values.end()) {
        return it->second;
    }
    return std::nullopt;
}

std::vector<PrefEntry> SqlitePreferenceStore::Keys() const {
    std::vector<PrefEntry> out;
    out.reserve(_values.size());
    for (const auto& [key, value] : _values) {
        out.push_back({key, value});
    }
    return out;
}

bool SqlitePreferenceStore::WriteThrough(const std::function<int()>& run, int& failure) {
    failure = SQLITE_OK;
    if (!_persistent || _unsaved || (_transactionDepth > 0 && !_fileTransaction)) {
        return false;
    }
    // Some errors (disk full, I/O) make SQLite roll the whole transaction back by itself;
    // applying the remaining writes one by one would half-apply the batch.
    if (_transactionDepth > 0 && sqlite3_get_autocommit(_db->db)) {
        failure = SQLITE_ABORT;
        StorageFailed(SQLITE_ABORT, "its transaction was already rolled back after an error");
        return false;
    }
    ++_sqliteSteps;
    failure = run();
    return failure == SQLITE_OK;
}

bool SqlitePreferenceStore::Write(std::string_view key, const PrefValue& value) {
    const auto it = _values.find(key);
    std::optional<PrefValue> old;
    if (it != _values.end()) {
        old = it->second;
    }
    int failure = SQLITE_OK;
    const bool written = WriteThrough(
        [&] {
            sqlite3_stmt* s = _db->upsert.get();
            BindText(s, 1, key);
            BindText(s, 2, KindName(KindOf(value)));
            BindValue(s, 3, value);
            return _db->Run(s);
        },
        failure);
    if (!written && failure != SQLITE_OK) {
        if (RefusesTheValue(failure)) {
            Log::Error("[prefs] could not save " + Quoted(key) + ": " + _db->Error());
            return false;
        }
        StorageFailed(failure, "could not save " + Quoted(key));
    }
    if (it != _values.end()) {
        it->second = value;
    } else {
        _values.emplace(std::string(key), value);
    }
    if (_transactionDepth == 0 && (_unsaved || _openAgain)) {
        SaveHeld();
    }
    return true;
}

bool SqlitePreferenceStore::DeleteKey(std::string_view key) {
    int failure = SQLITE_OK;
    const bool written = WriteThrough(
        [&] {
            sqlite3_stmt* s = _db->remove.get();
            BindText(s, 1, key);
            return _db->Run(s);
        },
        failure);
    if (!written && failure != SQLITE_OK) {
        if (RefusesTheValue(failure)) {
            Log::Error("[prefs] could not delete " + Quoted(key) + ": " + _db->Error());
            return false;
        }
        StorageFailed(failure, "could not delete " + Quoted(key));
    }
    if (auto it = _values.find(key); it != _values.end()) {
        _values.erase(it);
    }
    if (_transactionDepth == 0 && (_unsaved || _openAgain)) {
        SaveHeld();
    }
    return true;
}

void SqlitePreferenceStore::StorageFailed(int rc, std::string_view what) {
    const std::string error = _db && _db->db ? _db->Error() : sqlite3_errstr(rc);
    // What the file holds must stay a state the game had: a half-done transaction goes.
    if (_fileTransaction && !sqlite3_get_autocommit(_db->db)) {
        _db->Run(_db->rollbackAll.get());
    }
    _fileTransaction = false;
    _unsaved = true;
    if (_unsavedTold) {
        return;
    }
    _unsavedTold = true;
    Log::Error("[prefs] " + std::string(what) + " in " + Quoted(_path.string()) + ": " + error +
               "; progress is kept for this run and saved again when the disk takes it");
    PlayerNotices::Post("Progress cannot be saved just now: " +
                        WhyNotSaved(rc, _db && _db->db ? sqlite3_system_errno(_db->db) : 0) +
                        ". The game goes on and saves again as soon as it can.");
}

bool SqlitePreferenceStore::TryOpenAgain() {
    _retrying = true;
    const std::string why = OpenFile();
    _retrying = false;
    if (!why.empty()) {
        return false;
    }
    _openAgain = false;
    _problem.clear();
    _unsaved = true;  // everything held so far goes into the new file
    Log::Info("[prefs] " + Quoted(_path.string()) + " could be created now; saving the progress");
    return true;
}

bool SqlitePreferenceStore::SaveHeld() {
    if (_openAgain && !TryOpenAgain()) {
        return false;
    }
    if (!_persistent || !_unsaved) {
        return true;
    }
    // One transaction: every held value lands, and every key the game deleted goes (rows this
    // build cannot read are left as they are).
    auto save = [&]() -> int {
        if (const int rc = _db->Run(_db->savepoint.get()); rc != SQLITE_OK) {
            return rc;
        }
        std::vector<std::string> gone;
        sqlite3_stmt* list = _db->list.get();
        int rc;
        while ((rc = sqlite3_step(list)) == SQLITE_ROW) {
            ++_sqliteSteps;
            const std::string key(ColumnText(list, 0));
            if (DecodeValue(list, 1, 2) && !_values.contains(key)) {
                gone.push_back(key);
            }
        }
        sqlite3_reset(list);
        if (rc != SQLITE_DONE) {
            return rc;
        }
        for (const std::string& key : gone) {
            sqlite3_stmt* s = _db->remove.get();
            BindText(s, 1, key);
            ++_sqliteSteps;
            if ((rc = _db->Run(s)) != SQLITE_OK) {
                return rc;
            }
        }
        for (const auto& [key, value] : _values) {
            sqlite3_stmt* s = _db->upsert.get();
            BindText(s, 1, key);
            BindText(s, 2, KindName(KindOf(value)));
            BindValue(s, 3, value);
            ++_sqliteSteps;
            if ((rc = _db->Run(s)) != SQLITE_OK) {
                return rc;
            }
        }
        return _db->Run(_db->release.get());
    };
    if (save() != SQLITE_OK) {
        if (!sqlite3_get_autocommit(_db->db)) {
            _db->Run(_db->rollbackAll.get());
        }
        return false;
    }
    _unsaved = false;
    _unsavedTold = false;
    Log::Info("[prefs] " + Quoted(_path.string()) + " takes writes again; the progress is saved");
    return true;
}

bool SqlitePreferenceStore::Flush() {
    if (_transactionDepth > 0) {
        // A checkpoint cannot run inside a write transaction; it runs as the transaction ends.
        _flushPending = true;
        return true;
    }
    if ((_unsaved || _openAgain) && !SaveHeld()) {
        return false;
    }
    if (!_persistent) {
        return true;
    }
    // TRUNCATE also leaves an empty -wal behind, so the main file alone holds everything.
    const int rc =
        sqlite3_wal_checkpoint_v2(_db->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error("[prefs] could not flush " + Quoted(_path.string()) + ": " + _db->Error());
        return false;
    }
    return true;
}

bool SqlitePreferenceStore::BeginTransaction() {
    _snapshots.push_back(_values);
    ++_transactionDepth;
    if (_transactionDepth == 1) {
        _fileTransaction = _persistent && !_unsaved;
    }
    if (_fileTransaction) {
        ++_sqliteSteps;
        if (const int rc = _db->Run(_db->savepoint.get()); rc != SQLITE_OK) {
            StorageFailed(rc, "could not start a transaction");
        }
    }
    return true;
}

bool SqlitePreferenceStore::EndTransaction(bool commit) {
    if (!commit) {
        _values = std::move(_snapshots.back());
    }
    _snapshots.pop_back();
    if (_fileTransaction && !EndSavepoint(commit)) {
        StorageFailed(sqlite3_extended_errcode(_db->db), "could not commit a transaction");
    }
    --_transactionDepth;
    if (_transactionDepth == 0) {
        _fileTransaction = false;
        if (_unsaved || _openAgain) {
            SaveHeld();
        }
        if (_flushPending) {
            _flushPending = false;
            Flush();
        }
    }
    return true;
}

bool SqlitePreferenceStore::EndSavepoint(bool commit) {
    ++_sqliteSteps;
    if (commit && _db->Run(_db->release.get()) == SQLITE_OK) {
        return true;
    }
    // Rolling back to the savepoint keeps it on the stack; the release then drops it (and, for
    // the outermost one, ends the now empty transaction).
    const bool rolledBack =
        _db->Run(_db->rollbackTo.get()) == SQLITE_OK && _db->Run(_db->release.get()) == SQLITE_OK;
    return rolledBack && !commit;
}

}  // namespace furrow
