#pragma once
// The preference store's file on disk: locking it for one copy of the game,
// checking it without changing it, moving a file that is not a store aside,
// and opening it for writing. Used only by PreferenceStore.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace anvil {

class Log;

namespace store_file {

// Alternatives in the order of PreferenceStore::Kind.
using StoredValue = std::variant<int32_t, float, std::string>;
using StoredValues = std::unordered_map<std::string, StoredValue>;

struct CloseDatabase {
    void operator()(sqlite3* db) const;
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const;
};
using DatabasePtr = std::unique_ptr<sqlite3, CloseDatabase>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// The file exists but is not a store this build can read.
struct NotAStore : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The disk refuses to take writes (full, over quota, failing).
struct DiskRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An exclusive lock on the store file, held for as long as it lives, so that
// a second copy of the game on the same file is stopped at start. The kernel
// drops it when the process dies, however it dies.
class FileLock {
public:
    FileLock() = default;
    // Creates the file (empty) when it is missing. Throws std::runtime_error
    // when another process holds the lock or the file cannot be opened, and
    // DiskRefused when the disk has no room to create it.
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

struct StoreContents {
    StoredValues values;
    bool empty = false;  // an empty file or an SQLite database with nothing in it
};

// Reads every value through a read-only connection, which never checkpoints
// a write-ahead log into the file nor rolls a journal back, so a file that
// fails the check is exactly as it was. On a disk too full for SQLite's
// shared-memory file, a file without a pending log is read as it stands.
// Throws NotAStore for anything that is not one of our stores, and
// std::runtime_error when the file cannot be read at all.
StoreContents ReadStoreFile(const std::string& path);

// Renames the file and its -wal, -shm and -journal companions together to
// "<path>.corrupt-<YYYYmmdd-HHMMSS>[-n]..." and returns the new name.
// Throws std::runtime_error when a rename fails.
std::string MoveAside(const std::string& path);

// Opens the checked file for writing in write-ahead-log mode and creates the
// table when the file is empty. Throws DiskRefused when the disk will not
// take the writes, std::runtime_error for anything else.
DatabasePtr OpenForWriting(const std::string& path, bool empty, Log& log);

// Writes a consistent copy of `db` to a new file at `path` with SQLite's
// online backup (the file is replaced when it exists). Throws std::runtime_error.
void CopyDatabase(sqlite3* db, const std::string& path);

// Opens a database in memory with the store's table, for ":memory:".
DatabasePtr OpenInMemory();

// The local time as "YYYYMMDD-HHMMSS", for the names of files set aside.
std::string LocalTimestamp();

// Prepares one of the store's own statements; throws std::runtime_error.
StatementPtr Prepare(sqlite3* db, const char* sql, const std::string& path, unsigned flags = 0);

}  // namespace store_file
}  // namespace anvil
