/*
 * Settles which folder the content is read from. A folder asked for is returned without a look
 * inside; otherwise the candidates built from the binary's folder are probed in order.
 */
#include "app/ContentFolder.h"

#include <filesystem>
#include <stdexcept>

namespace anvil::app {

namespace fs = std::filesystem;

std::vector<std::string> ContentCandidates(const std::string& executableFolder) {
    const fs::path bin = executableFolder.empty() ? fs::path(".") : fs::path(executableFolder);
    return {(bin / "content").lexically_normal().string(), (bin / ANVIL_DATA_FROM_BIN).lexically_normal().string()};
}

std::string FindContentFolder(const std::string& given, const std::string& executableFolder) {
    if (!given.empty()) return given;
    const std::vector<std::string> candidates = ContentCandidates(executableFolder);
    std::string tried;
    for (const std::string& candidate : candidates) {
        // The error code overload turns a missing folder into a plain no instead of an exception,
        // so the next candidate still gets its turn.
        std::error_code ec;
        if (fs::is_regular_file(fs::path(candidate) / "craft.json", ec)) return candidate;
        tried += (tried.empty() ? "" : ", ") + candidate;
    }
    throw std::runtime_error("The game's content was not found (looked for craft.json in " + tried +
                             "); pass --content DIR with the folder that holds it");
}

std::string ExecutableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // An empty result makes ContentCandidates start from the current directory.
    return ec ? std::string() : exe.parent_path().string();
}

}  // namespace anvil::app
