#pragma once
// The game's persistent preference store: a map from string keys to a signed
// 32-bit integer, a 32-bit float or a string, kept in an SQLite database.
//
// Reads are served from an in-memory copy, and every write is visible to the
// next read at once. Writes are queued and reach the database together, in one
// transaction, at the end of each frame (CommitFrame) or on Flush, so a process
// that dies loses at most the writes of the frame in progress and never leaves
// a half-written file. Only the engine's main thread uses a store.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/store/WallClock.h"

namespace anvil {

class Log;
namespace store_file {
class FileLock;
}

class PreferenceStore {
public:
    enum class Kind { Int, Float, String };

    // path: a file path, or ":memory:" for a store that keeps nothing. Missing
    // parent folders are created. Anything at the path that is neither an
    // empty file nor a readable store is renamed, with its -wal, -shm and
    // -journal files, to "<path>.corrupt-<YYYYmmdd-HHMMSS>" (with "-2",
    // "-3"... if that name is taken), unchanged; one line saying so goes to
    // the log, and an empty store starts in its place. When the disk will not
    // take writes, the store starts with the values it read, logs that saving
    // does not work, and keeps trying to reopen the file on later commits.
    // Throws std::runtime_error only when the file cannot be used at all: a
    // folder cannot be created, the file cannot be opened or moved aside, or
    // another copy of the game holds it. The log must outlive the store.
    static std::unique_ptr<PreferenceStore> Open(const std::string& path, Log& log);

    // Commits pending writes; a failure is logged, not thrown.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A key that is absent, or holds another kind than asked for, reads as
    // 0, 0.0, "" or the given fallback.
    int32_t GetInt(const std::string& key) const { return GetInt(key, 0); }
    int32_t GetInt(const std::string& key, int32_t fallback) const;
    float GetFloat(const std::string& key) const { return GetFloat(key, 0.0f); }
    float GetFloat(const std::string& key, float fallback) const;
    std::string GetString(const std::string& key) const { return GetString(key, std::string()); }
    std::string GetString(const std::string& key, const std::string& fallback) const;

    // A write replaces the key's value and kind. Writing the value and kind a
    // key already holds (bit for bit, for floats) changes nothing and queues
    // nothing.
    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteAll();

    // Writes everything queued since the last commit in one transaction,
    // without ever waiting for the disk's lock. When the database refuses or
    // is busy, one line goes to the log, the queued writes are kept and the
    // next commit tries again; in-memory values are never lost.
    void Flush();
    // Called by the engine once at the end of every frame.
    void CommitFrame() { Flush(); }

    // Every commit that writes anything leaves the row kCommitTimeKey holding
    // the wall clock's seconds as decimal text, written in the same
    // transaction (or left as it is when it already holds them). The row is
    // the store's own: no read, write or count of keys sees it.
    static constexpr const char* kCommitTimeKey = "PreferenceStoreCommitTime";
    WallClock& Clock() { return clock_; }
    const WallClock& Clock() const { return clock_; }
    // The wall-clock time of the last commit; 0 when none was recorded.
    int64_t LastCommitTime() const { return lastCommitTime_; }

    // Every key and its value, for export; and the whole store replaced at
    // once (as a DeleteAll and a write of each value, in one commit).
    using Values = std::unordered_map<std::string, std::variant<int32_t, float, std::string>>;
    const Values& AllValues() const { return values_; }
    void ReplaceAll(const Values& values);
    // Copies the store as it is on disk, with every queued write, to a new
    // file at `path` through SQLite's online backup. Throws std::runtime_error.
    void BackUpTo(const std::string& path);

    bool HasKey(const std::string& key) const { return values_.contains(key); }
    std::optional<Kind> KindOf(const std::string& key) const;
    std::size_t KeyCount() const { return values_.size(); }
    // Writes (counting a DeleteAll as one) not yet in the database.
    std::size_t PendingWriteCount() const;
    const std::string& Path() const { return path_; }
    // False while the file could not be opened for writing (a full disk at start).
    bool Saving() const { return database_ != nullptr; }

    // What the commits since the store opened have written, for measuring
    // what the game's saves cost.
    struct CommitCounts {
        std::uint64_t commits = 0;  // transactions that reached the database
        std::uint64_t rows = 0;     // rows written by them, the commit stamp's included
    };
    const CommitCounts& Counts() const { return counts_; }

private:
    // Alternatives in the order of Kind.
    using Value = std::variant<int32_t, float, std::string>;
    using ValueMap = std::unordered_map<std::string, Value>;
    struct Database;

    PreferenceStore(std::string path, Log& log, ValueMap values);

    template <typename T>
    const T* Find(const std::string& key) const {
        auto found = values_.find(key);
        return found == values_.end() ? nullptr : std::get_if<T>(&found->second);
    }
    // Puts `value` (an int32_t, float or std::string) in the key's place and
    // queues the key, unless it holds that value and kind already.
    template <typename T>
    void Write(const std::string& key, const T& value);
    // Empty on success, otherwise what went wrong.
    std::string WritePending();
    // Opens the file for writing; on a refusing disk logs why (once) and leaves database_ empty.
    void Reconnect(bool empty, bool atStart);

    std::string path_;
    Log& log_;
    std::unique_ptr<store_file::FileLock> lock_;  // held for the store's life; released after database_ closes
    std::unique_ptr<Database> database_;
    bool fileWasEmpty_ = false;
    int reconnectCountdown_ = 0;
    ValueMap values_;
    // The entries of values_ written since the last commit, each once. The
    // map's elements stay where they are while it grows, and DeleteAll
    // clears this with them.
    std::vector<const ValueMap::value_type*> pending_;
    bool deleteAllPending_ = false;  // applied before pending_
    bool commitFailing_ = false;
    WallClock clock_;
    int64_t lastCommitTime_ = 0;
    bool stampStored_ = false;  // the file's kCommitTimeKey row holds lastCommitTime_
    CommitCounts counts_;
};

// $XDG_DATA_HOME/APPLICATION/prefs.sqlite when XDG_DATA_HOME is an absolute
// path, otherwise ~/.local/share/APPLICATION/prefs.sqlite. Throws
// std::runtime_error when no home folder can be found.
std::string DefaultStorePath(const std::string& application);

}  // namespace anvil
