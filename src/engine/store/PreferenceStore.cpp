/*
 * Keeps string keys with int, float or string values in a map and carries changes to an SQLite
 * file in batches. Open locks and reads the file, falling back to a backup or an empty store when
 * it is unreadable, and Reconnect then opens it for writing. Setters change the map through Write
 * and queue pointers to the changed entries; Flush hands the queue to WritePending, which saves it
 * in one transaction. A failed save leaves the queue for the next Flush. Without a connection the
 * map still serves reads and writes while Flush counts down to another Reconnect.
 */
#include "engine/store/PreferenceStore.h"

#include "engine/Log.h"
#include "engine/store/StoreBackups.h"
#include "engine/store/StoreFile.h"

#include <sqlite3.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace anvil {
namespace {

namespace fs = std::filesystem;
using namespace store_file;

constexpr std::string_view kMemoryPath = ":memory:";
// Commits between attempts to reopen a file the disk refused at start.
constexpr int kReconnectEvery = 120;

// A key's row is updated in place, and inserted only when the update finds
// none. An upsert in one statement would do the same, but opens and frees a
// statement journal (a temporary page cache) on every run, which costs more
// than the rest of a frame's commit together.
constexpr const char* kUpdate = "UPDATE preferences SET kind = ?2, value = ?3 WHERE key = ?1";
constexpr const char* kInsert = "INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)";
constexpr const char* kDeleteAll = "DELETE FROM preferences";

void CreateParentFolders(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) return;
    std::error_code error;
    fs::create_directories(parent, error);
    if (error)
        throw std::runtime_error("Cannot create the folder " + parent.string() +
                                 " for the preference store: " + error.message());
}

// The variant's index picks the text for the kind column, so reordering its alternatives would
// save values under the wrong kind.
const char* KindName(const StoredValue& value) {
    switch (value.index()) {
        case 0: return "int";
        case 1: return "float";
        default: return "string";
    }
}

// Floats compare by their bits, so that NaN equals itself and -0 differs from 0.
bool SameValue(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
template <typename T>
bool SameValue(const T& a, const T& b) {
    return a == b;
}

}  // namespace

struct PreferenceStore::Database {
    DatabasePtr db;  // first, so that it is closed after the statements
    StatementPtr begin;
    StatementPtr commit;
    StatementPtr rollback;
    StatementPtr update;
    StatementPtr insert;
    StatementPtr deleteAll;

    Database(DatabasePtr opened, const std::string& path) : db(std::move(opened)) {
        // The table's checks guard it against other programs. The rows this
        // connection writes are valid by their making (BindRow), and checking
        // them again builds a temporary table for the kind's IN list on every
        // update, which is most of what a commit costs.
        StatementPtr unchecked = Prepare(db.get(), "PRAGMA ignore_check_constraints = ON", path);
        if (sqlite3_step(unchecked.get()) != SQLITE_DONE)
            throw std::runtime_error("Cannot set up the preference store " + path + ": " + sqlite3_errmsg(db.get()));
        // IMMEDIATE takes the write lock at the start, so a busy database is met here, before any
        // row is changed, instead of halfway through the queue.
        begin = Prepare(db.get(), "BEGIN IMMEDIATE", path, SQLITE_PREPARE_PERSISTENT);
        commit = Prepare(db.get(), "COMMIT", path, SQLITE_PREPARE_PERSISTENT);
        rollback = Prepare(db.get(), "ROLLBACK", path, SQLITE_PREPARE_PERSISTENT);
        update = Prepare(db.get(), kUpdate, path, SQLITE_PREPARE_PERSISTENT);
        insert = Prepare(db.get(), kInsert, path, SQLITE_PREPARE_PERSISTENT);
        deleteAll = Prepare(db.get(), kDeleteAll, path, SQLITE_PREPARE_PERSISTENT);
    }
};

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path, Log& log) {
    if (path == kMemoryPath) {
        std::unique_ptr<PreferenceStore> store(new PreferenceStore(path, log, {}));
        // A memory store has no lock_, which Reconnect would dereference. It never gets there,
        // because its database_ is set here and only Reconnect clears it.
        store->database_ = std::make_unique<Database>(OpenInMemory(), path);
        return store;
    }
    CreateParentFolders(path);
    // Starts out holding nothing, so that the store has a lock object even when the disk refuses
    // the file below; Reconnect tests Held and takes the lock then.
    auto lock = std::make_unique<FileLock>();
    StoreContents contents;
    try {
        *lock = FileLock(path);
        try {
            contents = ReadStoreFile(path);
        } catch (const NotAStore& unreadable) {
            // The unreadable file is renamed first, which keeps it and frees the path for the
            // backup. The lock is taken anew afterwards, since the path no longer leads to the
            // file it was taken for.
            std::string aside = MoveAside(path);
            std::optional<std::string> backup = RestoreNewestGoodBackup(path);
            *lock = FileLock(path);
            if (backup) {
                contents = ReadStoreFile(path);
                log.Write("Preference store " + path + " could not be read (" + unreadable.what() + "); moved it to " +
                          aside + " and went back to the backup " + *backup);
            } else {
                log.Write("Preference store " + path + " could not be read (" + unreadable.what() + "); moved it to " +
                          aside + " and started an empty store");
                contents = StoreContents{{}, true};
            }
        }
    } catch (const DiskRefused& refused) {
        // Only a disk with no room to create the file gets here: there is nothing to read.
        contents = StoreContents{{}, true};
        log.Write("Preference store " + path + ": " + refused.what());
    }
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(path, log, std::move(contents.values)));
    store->lock_ = std::move(lock);
    // A refusing disk leaves the store open without a database, but at start any other runtime
    // error leaves Open as an exception.
    store->Reconnect(contents.empty, true);
    return store;
}

PreferenceStore::PreferenceStore(std::string path, Log& log, ValueMap values)
    : path_(std::move(path)), log_(log), values_(std::move(values)) {
    auto stamp = values_.find(kCommitTimeKey);
    if (stamp == values_.end()) return;
    if (const std::string* text = std::get_if<std::string>(&stamp->second)) {
        int64_t value = 0;
        auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
        // The whole text must be a number: "12x" stops at the x and is refused. stampStored_ then
        // stays false, which makes the next commit write the row afresh.
        if (error == std::errc() && end == text->data() + text->size()) {
            lastCommitTime_ = value;
            stampStored_ = true;
        }
    }
    values_.erase(stamp);
}

void PreferenceStore::Reconnect(bool empty, bool atStart) {
    auto refused = [&](const std::exception& why) {
        database_.reset();
        fileWasEmpty_ = empty;
        // Flush lowers this before testing it, and only when writes are queued: from 120, the next
        // 119 such calls return at once and the 120th reconnects.
        reconnectCountdown_ = kReconnectEvery;
        if (!commitFailing_)
            log_.Write("Preference store " + path_ + ": saving does not work (" + why.what() +
                       "); the game runs on with its values in memory and keeps trying to save");
        commitFailing_ = true;
    };
    try {
        if (!lock_->Held()) *lock_ = FileLock(path_);
        database_ = std::make_unique<Database>(OpenForWriting(path_, empty, log_), path_);
        fileWasEmpty_ = false;
    } catch (const DiskRefused& why) {
        refused(why);
    } catch (const std::runtime_error& why) {
        if (atStart) throw;
        refused(why);
    }
}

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

void PreferenceStore::SetInt(const std::string& key, int32_t value) { Write(key, value); }

void PreferenceStore::SetFloat(const std::string& key, float value) { Write(key, value); }

void PreferenceStore::SetString(const std::string& key, const std::string& value) { Write(key, value); }

// Queues a pointer to the map entry, not a copy of the value, so a commit saves what the entry
// holds at that time: setting a key to 1 and then to 2 in one frame writes a single row with 2.
template <typename T>
void PreferenceStore::Write(const std::string& key, const T& value) {
    auto [entry, added] = values_.try_emplace(key, std::in_place_type<T>, value);
    if (!added) {
        if (T* held = std::get_if<T>(&entry->second)) {
            if (SameValue(*held, value)) return;
            *held = value;  // a string keeps its buffer
        } else {
            entry->second.template emplace<T>(value);
        }
        if (std::find(pending_.begin(), pending_.end(), &*entry) != pending_.end()) return;
    }
    pending_.push_back(&*entry);
}

// The queue points into the map, so both must be emptied together. Later writes queue new entries,
// and the flag makes the commit delete the old rows before it saves those.
void PreferenceStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    deleteAllPending_ = true;
}

void PreferenceStore::ReplaceAll(const Values& values) {
    DeleteAll();
    for (const auto& entry : values) std::visit([&](const auto& held) { Write(entry.first, held); }, entry.second);
}

// Flushes first because the copy is made from the database, which knows nothing of queued writes.
void PreferenceStore::BackUpTo(const std::string& path) {
    Flush();
    if (!database_) throw std::runtime_error("the store " + path_ + " cannot be read for a backup: saving does not work");
    CopyDatabase(database_->db.get(), path);
}

std::size_t PreferenceStore::PendingWriteCount() const {
    return pending_.size() + (deleteAllPending_ ? 1 : 0);
}

void PreferenceStore::Flush() {
    if (PendingWriteCount() == 0) return;
    if (!database_) {
        if (--reconnectCountdown_ > 0) return;
        Reconnect(fileWasEmpty_, false);
        if (!database_) return;
    }
    // An empty text means the transaction was committed. Only then may the queue and the wipe flag
    // be cleared; after an error both are needed whole for the next try.
    const std::string error = WritePending();
    if (error.empty()) {
        pending_.clear();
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

namespace {

// Binds one row's key, kind and value to `statement`. The texts are bound
// without copies: they must stay untouched until the statement is reset.
void BindRow(sqlite3_stmt* statement, std::string_view key, const char* kind, const StoredValue& value) {
    sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_text(statement, 2, kind, -1, SQLITE_STATIC);
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int64(statement, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        // SQLite has no NaN and would store NULL for it anyway; the kind column still marks the
        // row as a float. Other floats fit a double exactly.
        if (std::isnan(*f)) sqlite3_bind_null(statement, 3);
        else sqlite3_bind_double(statement, 3, static_cast<double>(*f));
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text64(statement, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
}

}  // namespace

// Runs the wipe, the queued rows and the commit stamp as one transaction. Once a step fails,
// written turns false, the remaining writes are skipped and an open transaction is rolled back, so
// the queue is saved whole or not at all.
std::string PreferenceStore::WritePending() {
    sqlite3* db = database_->db.get();
    std::string error;
    // `key` only names the row in the error text, made when a step fails.
    auto step = [&](sqlite3_stmt* statement, std::string_view doing, std::string_view key = {}) {
        int rc = sqlite3_step(statement);
        bool done = rc == SQLITE_DONE;
        // Only the first failure is kept, so that a rollback that fails too does not hide the
        // cause.
        if (!done && error.empty()) {
            error = doing;
            if (!key.empty()) error.append(" \"").append(key).append("\"");
            error.append(": ").append(sqlite3_errmsg(db));
        }
        // A statement must be reset before its next bindings, and the texts bound without copies
        // are free to change after it.
        sqlite3_reset(statement);
        return done;
    };
    auto put = [&](std::string_view key, const StoredValue& value, std::string_view doing, std::string_view named) {
        sqlite3_stmt* update = database_->update.get();
        BindRow(update, key, KindName(value), value);
        if (!step(update, doing, named)) return false;
        // An update counts the rows it matched, even where the values were the same, so zero means
        // that the key has no row.
        if (sqlite3_changes64(db) > 0) return true;
        sqlite3_stmt* insert = database_->insert.get();
        BindRow(insert, key, KindName(value), value);
        return step(insert, doing, named);
    };

    if (!step(database_->begin.get(), "starting the transaction")) return error;
    // Comes before the rows, or it would delete the ones queued after the wipe.
    bool written = !deleteAllPending_ || step(database_->deleteAll.get(), "deleting all keys");
    for (auto it = pending_.begin(); written && it != pending_.end(); ++it)
        written = put((*it)->first, (*it)->second, "writing key", (*it)->first);
    // The stamp row already holds this second unless a wipe took it.
    const int64_t now = clock_.Now();
    // While the clock stays at 1000, the first commit writes the row and later ones skip it; a
    // wipe or an unreadable stamp forces it again.
    const bool stamp = deleteAllPending_ || !stampStored_ || now != lastCommitTime_;
    if (written && stamp)
        written = put(kCommitTimeKey, StoredValue(std::to_string(now)), "writing the commit time", {});
    if (written) written = step(database_->commit.get(), "committing");
    // SQLite ends the transaction itself on some errors, such as a full disk, and autocommit is
    // then back on. Otherwise, as after a busy COMMIT, it is still open and would make the next
    // BEGIN fail.
    if (!written && sqlite3_get_autocommit(db) == 0) step(database_->rollback.get(), "rolling back");
    if (written) {
        lastCommitTime_ = now;
        stampStored_ = true;
        ++counts_.commits;
        // The wipe itself is not counted: DeleteAll and two new keys give three rows, with the
        // stamp.
        counts_.rows += pending_.size() + (stamp ? 1 : 0);
    }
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
            // getpwuid_r puts the texts that entry points to in this buffer, so pw_dir is copied
            // to home while the buffer lives.
            std::vector<char> buffer(16384);
            passwd entry{};
            passwd* found = nullptr;
            // A return of 0 alone is not enough: a user without an entry also gives 0, with found
            // left null.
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
