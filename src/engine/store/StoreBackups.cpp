#include "engine/store/StoreBackups.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "engine/store/PreferenceStore.h"
#include "engine/store/StoreFile.h"

namespace anvil {

namespace {

namespace fs = std::filesystem;

std::string BackupPrefix(const std::string& storePath) { return fs::path(storePath).filename().string() + ".backup-"; }

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Newer names sort later: the time, then "-2", "-3"... within one second.
bool OlderThan(const std::string& a, const std::string& b) {
    return a.size() != b.size() && a.substr(0, std::min(a.size(), b.size())) == b.substr(0, std::min(a.size(), b.size()))
               ? a.size() < b.size()
               : a < b;
}

}  // namespace

std::vector<std::string> ListBackups(const std::string& storePath) {
    const fs::path folder = fs::path(storePath).parent_path().empty() ? fs::path(".") : fs::path(storePath).parent_path();
    const std::string prefix = BackupPrefix(storePath);
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && !name.ends_with(".partial") && entry.is_regular_file(error))
            found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) { return OlderThan(b, a); });
    return found;
}

std::optional<std::string> MakeBackup(PreferenceStore& store) {
    if (store.Path() == ":memory:") return std::nullopt;
    const std::string base = store.Path() + ".backup-" + Timestamp();
    std::string path = base;
    std::error_code error;
    for (int n = 2; fs::exists(path, error); ++n) path = base + "-" + std::to_string(n);
    store.BackUpTo(path);
    const std::vector<std::string> all = ListBackups(store.Path());
    for (size_t i = kKeptBackups; i < all.size(); ++i) fs::remove(all[i], error);
    return path;
}

std::optional<std::string> RestoreNewestGoodBackup(const std::string& storePath) {
    for (const std::string& backup : ListBackups(storePath)) {
        try {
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
