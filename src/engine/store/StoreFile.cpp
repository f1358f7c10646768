#include "engine/store/StoreFile.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string_view>
#include <utility>

namespace anvil::store_file {
namespace {

namespace fs = std::filesystem;

// "AnvP" in the database header marks the file as ours.
constexpr int kApplicationId = 0x416E7650;
constexpr int kSchemaVersion = 1;
// Starting may wait a moment for a program that reads the file; a frame's
// commit never waits (see OpenForWriting).
constexpr int kOpenBusyTimeoutMs = 200;
constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};
// The store's own connection is used by one thread only (the engine's main
// thread), so it goes without the lock SQLite would take in every call.
constexpr int kOneThread = SQLITE_OPEN_NOMUTEX;
constexpr const char* kSmallPages = "PRAGMA page_size = 512";

// The kind is its own column so that a NaN float, which SQLite stores as
// NULL, keeps its kind. The checks stop anything else from writing rows this
// store could not read back. A file is only ours when its one schema object
// is this table, as written here, so the text must never change within a
// schema version.
constexpr const char* kCreateTable = R"sql(CREATE TABLE preferences (
    key   TEXT PRIMARY KEY NOT NULL,
    kind  TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')),
    value CHECK (
        (kind = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)
        OR (kind = 'float' AND typeof(value) IN ('real', 'null'))
        OR (kind = 'string' AND typeof(value) = 'text'))
) WITHOUT ROWID)sql";

constexpr const char* kSelectAll = "SELECT key, kind, value FROM preferences";

std::string ErrorText(sqlite3* db, int resultCode) {
    return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
}

// A damaged file is NotAStore, a disk that will not take writes is
// DiskRefused; anything else (permissions, locks) is a fault of the
// surroundings that moving the file aside would not cure.
[[noreturn]] void ThrowError(sqlite3* db, int resultCode, const std::string& path, std::string_view doing) {
    const std::string detail = std::string(doing) + ": " + ErrorText(db, resultCode);
    switch (resultCode & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: throw NotAStore(detail);
        case SQLITE_FULL:
        case SQLITE_IOERR: throw DiskRefused(detail);
        default:
            throw std::runtime_error("Cannot open the preference store " + path + " (" + detail +
                                     "); check that the file and its folder are readable and writable");
    }
}

// Runs a statement that yields at most one row and returns its first column
// as text ("" when it yields none).
std::string QueryText(sqlite3* db, const char* sql, const std::string& path) {
    StatementPtr statement = Prepare(db, sql, path);
    int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_DONE) return "";
    if (rc != SQLITE_ROW) ThrowError(db, rc, path, sql);
    const unsigned char* text = sqlite3_column_text(statement.get(), 0);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

int64_t QueryInt(sqlite3* db, const char* sql, const std::string& path) {
    StatementPtr statement = Prepare(db, sql, path);
    int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) ThrowError(db, rc, path, sql);
    return sqlite3_column_int64(statement.get(), 0);
}

void Execute(sqlite3* db, const char* sql, const std::string& path) {
    StatementPtr statement = Prepare(db, sql, path);
    int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) ThrowError(db, rc, path, sql);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const void* bytes = sqlite3_column_text(statement, column);
    int size = sqlite3_column_bytes(statement, column);
    return bytes != nullptr ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size))
                            : std::string();
}

StoredValue ReadRowValue(sqlite3_stmt* row, const std::string& key) {
    const std::string kind = ColumnText(row, 1);
    const int type = sqlite3_column_type(row, 2);
    if (kind == "int" && type == SQLITE_INTEGER) {
        int64_t value = sqlite3_column_int64(row, 2);
        if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(value);
    } else if (kind == "float" && type == SQLITE_FLOAT) {
        return static_cast<float>(sqlite3_column_double(row, 2));
    } else if (kind == "float" && type == SQLITE_NULL) {
        return std::numeric_limits<float>::quiet_NaN();
    } else if (kind == "string" && type == SQLITE_TEXT) {
        return ColumnText(row, 2);
    }
    throw NotAStore("the row of key \"" + key + "\" holds no valid " + (kind.empty() ? "value" : kind));
}

StoredValues LoadValues(sqlite3* db, const std::string& path) {
    StatementPtr statement = Prepare(db, kSelectAll, path);
    StoredValues values;
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        std::string key = ColumnText(statement.get(), 0);
        StoredValue value = ReadRowValue(statement.get(), key);
        values.insert_or_assign(std::move(key), std::move(value));
    }
    if (rc != SQLITE_DONE) ThrowError(db, rc, path, "reading the table");
    return values;
}

// The one schema object must be our table exactly: a table without its
// primary key, a view or a trigger of another program would make every
// commit fail.
void CheckShape(sqlite3* db, const std::string& path) {
    StatementPtr statement = Prepare(db, "SELECT type, name, sql FROM sqlite_schema", path);
    int rows = 0;
    bool ours = false;
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        ++rows;
        ours = ColumnText(statement.get(), 0) == "table" && ColumnText(statement.get(), 1) == "preferences" &&
               ColumnText(statement.get(), 2) == kCreateTable;
    }
    if (rc != SQLITE_DONE) ThrowError(db, rc, path, "reading the schema");
    if (rows != 1 || !ours)
        throw NotAStore("marked as a preference store, but its " + std::to_string(rows) +
                        " schema objects are not the table this build writes");
}

// Throws NotAStore unless the database is empty or one of ours; true for an empty one.
bool CheckIsStoreOrEmpty(sqlite3* db, const std::string& path) {
    std::string integrity = QueryText(db, "PRAGMA quick_check(1)", path);
    if (integrity != "ok") throw NotAStore("integrity check: " + integrity);

    const int64_t applicationId = QueryInt(db, "PRAGMA application_id", path);
    const int64_t version = QueryInt(db, "PRAGMA user_version", path);
    const int64_t objects = QueryInt(db, "SELECT count(*) FROM sqlite_schema", path);
    if (applicationId == 0 && version == 0 && objects == 0) return true;
    if (applicationId != kApplicationId)
        throw NotAStore("an SQLite database that is not a preference store (application id " +
                        std::to_string(applicationId) + ", " + std::to_string(objects) + " schema objects)");
    if (version != kSchemaVersion)
        throw NotAStore("store format " + std::to_string(version) + ", this build reads format " +
                        std::to_string(kSchemaVersion));
    CheckShape(db, path);
    return false;
}

std::uintmax_t SizeOrZero(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

std::string FirstBytes(const std::string& path, std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// "file:" URI of a path, every byte outside a safe set escaped.
std::string FileUri(const std::string& path, const char* query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : fs::absolute(path).string()) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '/' || c == '.' || c == '_' || c == '-';
        if (safe) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?" + query;
}

StoreContents ReadThrough(const std::string& name, int flags, const std::string& path) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    DatabasePtr db(raw);
    if (rc != SQLITE_OK) ThrowError(raw, rc, path, "opening to check it");
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kOpenBusyTimeoutMs);
    StoreContents contents;
    contents.empty = CheckIsStoreOrEmpty(raw, path);
    if (!contents.empty) contents.values = LoadValues(raw, path);
    return contents;
}

bool PathTaken(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

void RenameOrThrow(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error)
        throw std::runtime_error("Cannot move the unreadable preference store " + from.string() + " aside to " +
                                 to.string() + ": " + error.message() + "; move or delete it by hand");
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Commits go to the write-ahead log with synchronous=FULL: each commit appends
// the frame's pages to the log and syncs it once, so a commit either is wholly
// on disk or is ignored on the next open, even after a power cut (NORMAL
// would only survive the process dying). The database file itself is
// rewritten only by checkpoints, which SQLite can resume after any interruption.
void ChooseJournal(sqlite3* db, const std::string& path, Log& log) {
    std::string mode = QueryText(db, "PRAGMA journal_mode = WAL", path);
    if (mode != "wal")
        log.Write("Preference store " + path + ": the write-ahead log is not available here (journal mode \"" +
                  mode + "\"); commits use that journal instead");
    Execute(db, "PRAGMA synchronous = FULL", path);
}

void CreateSchema(sqlite3* db, const std::string& path) {
    Execute(db, "BEGIN IMMEDIATE", path);
    try {
        const std::string markAsOurs = "PRAGMA application_id = " + std::to_string(kApplicationId);
        const std::string setVersion = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
        Execute(db, markAsOurs.c_str(), path);
        Execute(db, setVersion.c_str(), path);
        Execute(db, kCreateTable, path);
        Execute(db, "COMMIT", path);
    } catch (...) {
        if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace

std::string LocalTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

void CloseDatabase::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void FinalizeStatement::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

StatementPtr Prepare(sqlite3* db, const char* sql, const std::string& path, unsigned flags) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
    StatementPtr statement(raw);
    if (rc != SQLITE_OK) ThrowError(db, rc, path, std::string("preparing \"") + sql + "\"");
    return statement;
}

FileLock::FileLock(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        const int error = errno;
        const std::string reason = std::strerror(error);
        if (error == ENOSPC || error == EDQUOT)
            throw DiskRefused("creating " + path + ": " + reason);
        throw std::runtime_error("Cannot open the preference store " + path + ": " + reason +
                                 "; check that the file and its folder are readable and writable");
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK)
            throw std::runtime_error("Another copy of the game is already using the preference store " + path +
                                     "; close it first, or start this one with --store and another file");
        throw std::runtime_error("Cannot lock the preference store " + path + ": " + std::strerror(error));
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

StoreContents ReadStoreFile(const std::string& path) {
    if (SizeOrZero(path) > 0 && FirstBytes(path, kSqliteHeader.size()) != kSqliteHeader)
        throw NotAStore(std::to_string(SizeOrZero(path)) + " bytes that are not an SQLite database");
    try {
        return ReadThrough(path, SQLITE_OPEN_READONLY, path);
    } catch (const DiskRefused&) {
        // Without room for the shared-memory file, a file whose log holds
        // nothing is read as it stands; one with a log needs the room.
        if (SizeOrZero(path + "-wal") > 0) throw;
        return ReadThrough(FileUri(path, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, path);
    }
}

std::string MoveAside(const std::string& path) {
    const std::string base = path + ".corrupt-" + LocalTimestamp();
    std::string aside = base;
    auto anyTaken = [](const std::string& name) {
        if (PathTaken(name)) return true;
        for (const char* suffix : kCompanions)
            if (PathTaken(name + suffix)) return true;
        return false;
    };
    for (int n = 2; anyTaken(aside); ++n) aside = base + "-" + std::to_string(n);
    RenameOrThrow(path, aside);
    // The companions go too: left behind, SQLite would apply them to the new store.
    for (const char* suffix : kCompanions) {
        if (PathTaken(path + suffix)) RenameOrThrow(path + suffix, aside + suffix);
    }
    return aside;
}

DatabasePtr OpenForWriting(const std::string& path, bool empty, Log& log) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | kOneThread, nullptr);
    DatabasePtr db(raw);
    if (rc != SQLITE_OK) ThrowError(raw, rc, path, "opening for writing");
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kOpenBusyTimeoutMs);
    // The smallest pages: a commit writes each page it changed whole, and a
    // periodic save changes two short rows (the value and the commit stamp),
    // which sit on two pages, so it writes about 1 KB, not 8. Every row of the
    // game fits in such a page without spilling to overflow pages.
    if (empty) Execute(raw, kSmallPages, path);
    ChooseJournal(raw, path, log);
    if (empty) CreateSchema(raw, path);
    // While another program holds the write lock, a commit gives up at once
    // and its writes wait for a later frame.
    sqlite3_busy_timeout(raw, 0);
    return db;
}

void CopyDatabase(sqlite3* db, const std::string& path) {
    const std::string partial = path + ".partial";
    std::error_code ignored;
    fs::remove(partial, ignored);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(partial.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DatabasePtr copy(raw);
    auto fail = [&](const std::string& why) {
        copy.reset();
        fs::remove(partial, ignored);
        throw std::runtime_error("Cannot back the preference store up to " + path + ": " + why);
    };
    if (rc != SQLITE_OK) fail(ErrorText(raw, rc));
    sqlite3_backup* backup = sqlite3_backup_init(raw, "main", db, "main");
    if (backup == nullptr) fail(sqlite3_errmsg(raw));
    rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) fail(sqlite3_errstr(rc));
    // A copy keeps no write-ahead log of its own: it is one self-contained file.
    if (sqlite3_exec(raw, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) != SQLITE_OK) fail(sqlite3_errmsg(raw));
    copy.reset();
    fs::rename(partial, path, ignored);
    if (ignored) fail(ignored.message());
}

DatabasePtr OpenInMemory() {
    sqlite3* raw = nullptr;
    const std::string name = ":memory:";
    int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | kOneThread, nullptr);
    DatabasePtr db(raw);
    if (rc != SQLITE_OK) ThrowError(raw, rc, name, "opening");
    sqlite3_extended_result_codes(raw, 1);
    // Pages of a new file's size, so that a commit here does the work of one to a file.
    Execute(raw, kSmallPages, name);
    CreateSchema(raw, name);
    return db;
}

}  // namespace anvil::store_file
