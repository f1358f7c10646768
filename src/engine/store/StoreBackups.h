#pragma once
// Copies of the store kept beside it as "<store>.backup-<YYYYmmdd-HHMMSS>-<n>",
// the newest five, each a whole SQLite file made with the online backup.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace anvil {

class PreferenceStore;

inline constexpr std::size_t kKeptBackups = 5;

// The backups of the store at `storePath`, newest first.
std::vector<std::string> ListBackups(const std::string& storePath);

// Copies the store (with its queued writes) to a new backup and removes all
// but the newest kKeptBackups. Returns the copy's path; nothing for a store
// that keeps nothing. Throws std::runtime_error when the copy fails.
std::optional<std::string> MakeBackup(PreferenceStore& store);

// Puts the newest backup that reads as a store in place of the file at
// `storePath` (which the caller has moved aside). Returns its path, or
// nothing when there is no good backup.
std::optional<std::string> RestoreNewestGoodBackup(const std::string& storePath);

}  // namespace anvil
