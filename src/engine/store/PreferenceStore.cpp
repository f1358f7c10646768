#include "engine/store/PreferenceStore.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace anvil {
namespace {

namespace fs = std::filesystem;

using StoredValue = std::variant<int32_t, float, std::string>;
using StoredValues = std::unordered_map<std::string, StoredValue>;

constexpr std::string_view kMemoryPath = ":memory:";
// "AnvP" in the database header marks the file as ours.
constexpr int kApplicationId = 0x416E7650;
constexpr int kSchemaVersion = 1;
// A commit runs on the main thread inside a frame: when another program holds
// the file, give up quickly and retry at the next commit.
constexpr int kBusyTimeoutMs = 50;

// The kind is its own column so that a NaN float, which SQLite stores as
// NULL, keeps its kind. The checks stop anything else from writing rows this
// store could not read back.
constexpr const char* kCreateTable = R"sql(
CREATE TABLE preferences (
    key   TEXT PRIMARY KEY NOT NULL,
    kind  TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')),
    value CHECK (
        (kind = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)
        OR (kind = 'float' AND typeof(value) IN ('real', 'null'))
        OR (kind = 'string' AND typeof(value) = 'text'))
) WITHOUT ROWID)sql";

constexpr const char* kSelectAll = "SELECT key, kind, value FROM preferences";
constexpr const char* kUpsert =
    "INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDeleteAll = "DELETE FROM preferences";

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DatabasePtr = std::unique_ptr<sqlite3, CloseDatabase>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Thrown while opening when the file exists but is not a store we can read.
struct NotAStore : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool MeansUnreadableFile(int resultCode) {
    int primary = resultCode & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ErrorText(sqlite3* db, int resultCode) {
    return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
}

// A damaged file becomes NotAStore; anything else (permissions, locks, I/O)
// is a fault of the surroundings that moving the file aside would not cure.
[[noreturn]] void ThrowOpenError(sqlite3* db, int resultCode, const std::string& path,
                                 std::string_view doing) {
    std::string detail = std::string(doing) + ": " + ErrorText(db, resultCode);
    if (MeansUnreadableFile(resultCode)) throw NotAStore(detail);
    throw std::runtime_error("Cannot open the preference store " + path + " (" + detail +
                             "); check that the file is readable and writable and that no "
                             "other copy of the game is using it");
}

StatementPtr Prepare(sqlite3* db, const char* sql, const std::string& path, unsigned flags = 0) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
    StatementPtr statement(raw);
    if (rc != SQLITE_OK) ThrowOpenError(db, rc, path, std::string("preparing \"") + sql + "\"");
    return statement;
}

// Runs a statement that yields at most one row and returns its first column
// as text ("" when it yields none).
std::string QueryText(sqlite3* db, const char* sql, const std::string& path) {
    StatementPtr statement = Prepare(db, sql, path);
    int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_DONE) return "";
    if (rc != SQLITE_ROW) ThrowOpenError(db, rc, path, sql);
    const unsigned char* text = sqlite3_column_text(statement.get(), 0);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

int64_t QueryInt(sqlite3* db, const char* sql, const std::string& path) {
    StatementPtr statement = Prepare(db, sql, path);
    int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) ThrowOpenError(db, rc, path, sql);
    return sqlite3_column_int64(statement.get(), 0);
}

void Execute(sqlite3* db, const char* sql, const std::string& path) {
    StatementPtr statement = Prepare(db, sql, path);
    int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) ThrowOpenError(db, rc, path, sql);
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
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &raw, nullptr);
    StatementPtr statement(raw);
    // The file passed the integrity check, so a failure here means the table
    // is missing or has other columns.
    if ((rc & 0xff) == SQLITE_ERROR) throw NotAStore(std::string("reading the table: ") + sqlite3_errmsg(db));
    if (rc != SQLITE_OK) ThrowOpenError(db, rc, path, "reading the table");

    StoredValues values;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        std::string key = ColumnText(statement.get(), 0);
        StoredValue value = ReadRowValue(statement.get(), key);
        values.insert_or_assign(std::move(key), std::move(value));
    }
    if (rc != SQLITE_DONE) ThrowOpenError(db, rc, path, "reading the table");
    return values;
}

// Throws NotAStore unless the file is an empty database or one of ours.
// Returns true for an empty one.
bool CheckIsStoreOrEmpty(sqlite3* db, const std::string& path) {
    std::string integrity = QueryText(db, "PRAGMA quick_check(1)", path);
    if (integrity != "ok") throw NotAStore("integrity check: " + integrity);

    const int64_t applicationId = QueryInt(db, "PRAGMA application_id", path);
    const int64_t version = QueryInt(db, "PRAGMA user_version", path);
    const int64_t objects = QueryInt(db, "SELECT count(*) FROM sqlite_schema", path);
    if (applicationId == 0 && version == 0 && objects == 0) return true;
    if (applicationId != kApplicationId)
        throw NotAStore("an SQLite database that is not a preference store (application id " +
                        std::to_string(applicationId) + ", " + std::to_string(objects) +
                        " schema objects)");
    if (version != kSchemaVersion)
        throw NotAStore("store format " + std::to_string(version) + ", this build reads format " +
                        std::to_string(kSchemaVersion));
    return false;
}

// Commits go to the write-ahead log with synchronous=FULL: each commit appends
// the frame's pages to the log and syncs it once, so a commit either is wholly
// on disk or is ignored on the next open, even after a power cut (NORMAL
// would only survive the process dying). The database file itself is
// rewritten only by checkpoints, which SQLite can resume after any interruption.
void ChooseJournal(sqlite3* db, const std::string& path, Log& log) {
    std::string mode = QueryText(db, "PRAGMA journal_mode = WAL", path);
    if (mode != "wal" && path != kMemoryPath)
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

struct OpenedFile {
    DatabasePtr db;
    StoredValues values;
};

OpenedFile OpenFile(const std::string& path, Log& log) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    OpenedFile opened{DatabasePtr(raw), {}};
    if (rc != SQLITE_OK) ThrowOpenError(raw, rc, path, "opening");
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);

    // Everything is read before the journal mode is set, because setting it
    // writes to the file, which must stay as it was if it is to be moved aside.
    const bool empty = CheckIsStoreOrEmpty(raw, path);
    if (!empty) opened.values = LoadValues(raw, path);
    ChooseJournal(raw, path, log);
    if (empty) CreateSchema(raw, path);
    return opened;
}

void CreateParentFolders(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) return;
    std::error_code error;
    fs::create_directories(parent, error);
    if (error)
        throw std::runtime_error("Cannot create the folder " + parent.string() +
                                 " for the preference store: " + error.message());
}

std::string LocalTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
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

// Renames the file, and any journal SQLite left next to it, out of the way.
// The journals go too: left behind, SQLite would apply them to the new store.
std::string MoveAside(const std::string& path) {
    const std::string base = path + ".corrupt-" + LocalTimestamp();
    std::string aside = base;
    for (int n = 2; PathTaken(aside); ++n) aside = base + "-" + std::to_string(n);
    RenameOrThrow(path, aside);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (PathTaken(path + suffix)) RenameOrThrow(path + suffix, aside + suffix);
    }
    return aside;
}

const char* KindName(const StoredValue& value) {
    switch (value.index()) {
        case 0: return "int";
        case 1: return "float";
        default: return "string";
    }
}

}  // namespace

struct PreferenceStore::Database {
    DatabasePtr db;  // first, so that it is closed after the statements
    StatementPtr begin;
    StatementPtr commit;
    StatementPtr rollback;
    StatementPtr upsert;
    StatementPtr deleteAll;

    Database(DatabasePtr opened, const std::string& path) : db(std::move(opened)) {
        begin = Prepare(db.get(), "BEGIN IMMEDIATE", path, SQLITE_PREPARE_PERSISTENT);
        commit = Prepare(db.get(), "COMMIT", path, SQLITE_PREPARE_PERSISTENT);
        rollback = Prepare(db.get(), "ROLLBACK", path, SQLITE_PREPARE_PERSISTENT);
        upsert = Prepare(db.get(), kUpsert, path, SQLITE_PREPARE_PERSISTENT);
        deleteAll = Prepare(db.get(), kDeleteAll, path, SQLITE_PREPARE_PERSISTENT);
    }
};

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path, Log& log) {
    if (path != kMemoryPath) CreateParentFolders(path);
    OpenedFile opened;
    try {
        opened = OpenFile(path, log);
    } catch (const NotAStore& unreadable) {
        if (path == kMemoryPath) throw std::runtime_error(std::string("In-memory preference store: ") + unreadable.what());
        std::string aside = MoveAside(path);
        log.Write("Preference store " + path + " could not be read (" + unreadable.what() + "); moved it to " +
                  aside + " and started an empty store");
        try {
            opened = OpenFile(path, log);
        } catch (const NotAStore& again) {
            throw std::runtime_error("Cannot start an empty preference store at " + path + ": " + again.what());
        }
    }
    auto database = std::make_unique<Database>(std::move(opened.db), path);
    return std::unique_ptr<PreferenceStore>(
        new PreferenceStore(path, log, std::move(database), std::move(opened.values)));
}

PreferenceStore::PreferenceStore(std::string path, Log& log, std::unique_ptr<Database> database, ValueMap values)
    : path_(std::move(path)), log_(log), database_(std::move(database)), values_(std::move(values)) {}

PreferenceStore::~PreferenceStore() {
    Flush();
    if (PendingWriteCount() > 0)
        log_.Write("Preference store " + path_ + ": closing with " + std::to_string(PendingWriteCount()) +
                   " writes that could not be saved");
}

int32_t PreferenceStore::GetInt(const std::string& key, int32_t fallback) const {
    const int32_t* value = Find<int32_t>(key);
    return value != nullptr ? *value : fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
    const float* value = Find<float>(key);
    return value != nullptr ? *value : fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    const std::string* value = Find<std::string>(key);
    return value != nullptr ? *value : fallback;
}

std::optional<PreferenceStore::Kind> PreferenceStore::KindOf(const std::string& key) const {
    auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return static_cast<Kind>(found->second.index());
}

void PreferenceStore::SetInt(const std::string& key, int32_t value) {
    Write(key, Value(std::in_place_type<int32_t>, value));
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    Write(key, Value(std::in_place_type<float>, value));
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    Write(key, Value(std::in_place_type<std::string>, value));
}

void PreferenceStore::Write(const std::string& key, Value value) {
    values_.insert_or_assign(key, value);
    pendingSets_.insert_or_assign(key, std::move(value));
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    pendingSets_.clear();
    deleteAllPending_ = true;
}

std::size_t PreferenceStore::PendingWriteCount() const {
    return pendingSets_.size() + (deleteAllPending_ ? 1 : 0);
}

void PreferenceStore::Flush() {
    if (PendingWriteCount() == 0) return;
    const std::string error = WritePending();
    if (error.empty()) {
        pendingSets_.clear();
        deleteAllPending_ = false;
        if (commitFailing_) log_.Write("Preference store " + path_ + ": saving works again; all writes are saved");
        commitFailing_ = false;
        return;
    }
    // One line per run of failures, not one per frame.
    if (!commitFailing_)
        log_.Write("Preference store " + path_ + ": could not save " + std::to_string(PendingWriteCount()) +
                   " writes (" + error + "); the values stay in memory and each commit tries again");
    commitFailing_ = true;
}

std::string PreferenceStore::WritePending() {
    sqlite3* db = database_->db.get();
    std::string error;
    auto step = [&](sqlite3_stmt* statement, std::string_view doing) {
        int rc = sqlite3_step(statement);
        bool done = rc == SQLITE_DONE;
        if (!done && error.empty()) error = std::string(doing) + ": " + sqlite3_errmsg(db);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return done;
    };

    if (!step(database_->begin.get(), "starting the transaction")) return error;
    bool written = !deleteAllPending_ || step(database_->deleteAll.get(), "deleting all keys");
    sqlite3_stmt* upsert = database_->upsert.get();
    for (auto it = pendingSets_.begin(); written && it != pendingSets_.end(); ++it) {
        const auto& [key, value] = *it;
        // The bound texts live in pendingSets_, untouched until the statement is reset.
        sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_text(upsert, 2, KindName(value), -1, SQLITE_STATIC);
        if (const int32_t* i = std::get_if<int32_t>(&value)) {
            sqlite3_bind_int64(upsert, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            if (std::isnan(*f)) sqlite3_bind_null(upsert, 3);
            else sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text64(upsert, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        written = step(upsert, "writing key \"" + key + "\"");
    }
    if (written) written = step(database_->commit.get(), "committing");
    if (!written && sqlite3_get_autocommit(db) == 0) step(database_->rollback.get(), "rolling back");
    return written ? std::string() : error;
}

std::string DefaultStorePath(const std::string& application) {
    fs::path dataHome;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && fs::path(xdg).is_absolute()) {
        dataHome = xdg;
    } else {
        std::string home;
        if (const char* fromEnvironment = std::getenv("HOME"); fromEnvironment != nullptr) home = fromEnvironment;
        if (home.empty()) {
            std::vector<char> buffer(16384);
            passwd entry{};
            passwd* found = nullptr;
            if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
                found->pw_dir != nullptr)
                home = found->pw_dir;
        }
        if (home.empty())
            throw std::runtime_error(
                "Cannot find a folder for the preference store: set HOME or XDG_DATA_HOME");
        dataHome = fs::path(home) / ".local" / "share";
    }
    return (dataHome / application / "prefs.sqlite").string();
}

}  // namespace anvil
