/*
 * Names, lists, rotates and restores backup copies that lie next to the store file. A backup's
 * name ends in a timestamp and a number, which Order turns into a pair that sorts by age, and
 * ListBackups puts the newest first. MakeBackup relies on that order to delete the oldest copies,
 * and RestoreNewestGoodBackup to try the latest one before the others.
 */
#include "engine/store/StoreBackups.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "engine/store/PreferenceStore.h"
#include "engine/store/StoreFile.h"

namespace anvil {

namespace {

namespace fs = std::filesystem;

std::string BackupPrefix(const std::string& storePath) { return fs::path(storePath).filename().string() + ".backup-"; }

// The stamp and the number of a backup's name ("<stamp>-<n>"); n counts up
// within one second, so newer backups sort later.
std::pair<std::string, long> Order(const std::string& path, const std::string& prefix) {
    const std::string rest = fs::path(path).filename().string().substr(prefix.size());
    const size_t dash = rest.rfind('-');
    long n = 0;
    // At most 9 digits are read, which fit even a 32-bit long, so stol cannot throw.
    if (dash != std::string::npos && dash + 1 < rest.size() && rest.size() - dash - 1 <= 9 &&
        rest.find_first_not_of("0123456789", dash + 1) == std::string::npos)
        n = std::stol(rest.substr(dash + 1));
    // The stamp has a dash of its own at index 8 (YYYYmmdd-HHMMSS). If that is the last dash, no
    // number follows and the whole rest is the stamp.
    return {rest.substr(0, dash == 8 ? rest.size() : dash), n};
}

}  // namespace

std::vector<std::string> ListBackups(const std::string& storePath) {
    const fs::path folder = fs::path(storePath).parent_path().empty() ? fs::path(".") : fs::path(storePath).parent_path();
    const std::string prefix = BackupPrefix(storePath);
    std::vector<std::string> found;
    std::error_code error;
    // A folder that cannot be opened gives an empty list, not an exception.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && !name.ends_with(".partial") && entry.is_regular_file(error))
            found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end(),
              [&](const std::string& a, const std::string& b) { return Order(b, prefix) < Order(a, prefix); });
    return found;
}

std::optional<std::string> MakeBackup(PreferenceStore& store) {
    if (store.Path() == ":memory:") return std::nullopt;
    const std::string stamp = store_file::LocalTimestamp();
    const std::string prefix = BackupPrefix(store.Path());
    long n = 1;
    for (const std::string& earlier : ListBackups(store.Path())) {
        auto [earlierStamp, earlierN] = Order(earlier, prefix);
        // With copies 1 and 2 of the same second present, n becomes 3, so neither is written over.
        if (earlierStamp == stamp) n = std::max(n, earlierN + 1);
    }
    const std::string path = store.Path() + ".backup-" + stamp + "-" + std::to_string(n);
    std::error_code error;
    store.BackUpTo(path);
    const std::vector<std::string> all = ListBackups(store.Path());
    // Reached only when BackUpTo has not thrown, so a failed backup costs no older copy.
    for (size_t i = kKeptBackups; i < all.size(); ++i) fs::remove(all[i], error);
    return path;
}

std::optional<std::string> RestoreNewestGoodBackup(const std::string& storePath) {
    for (const std::string& backup : ListBackups(storePath)) {
        try {
            // Read only to see that it can be; one that throws is passed over for the next older.
            store_file::ReadStoreFile(backup);
        } catch (const std::exception&) {
            continue;
        }
        std::error_code error;
        fs::copy_file(backup, storePath, fs::copy_options::overwrite_existing, error);
        if (error) throw std::runtime_error("Cannot copy the backup " + backup + " to " + storePath + ": " + error.message());
        return backup;
    }
    return std::nullopt;
}

}  // namespace anvil
