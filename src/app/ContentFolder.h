#pragma once
// Where the game's content files are: the folder asked for on the command
// line, else `content/` beside the binary (the build tree), else the data
// folder of an installed tree as seen from the binary's folder.
#include <string>
#include <vector>

namespace anvil::app {

// The folders tried, in order, when none is given.
std::vector<std::string> ContentCandidates(const std::string& executableFolder);

// `given` when not empty; else the first candidate holding craft.json.
// Throws std::runtime_error naming every folder tried when none does.
std::string FindContentFolder(const std::string& given, const std::string& executableFolder);

// The running binary's folder; empty when the system does not say.
std::string ExecutableFolder();

}  // namespace anvil::app
